// Whether a test program runs under Wine rather than on the system it was built for.
#pragma once

namespace vq::test {

// True only for a Windows program under Wine, which differs from Windows in a few known ways (the
// archive bit on every stored file, a blocked WinInet receive that only its time-out ends); the
// tests allow for those there and nowhere else. False on Linux.
[[nodiscard]] bool RunningUnderWine();

}  // namespace vq::test

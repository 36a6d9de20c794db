// What the tests' misbehaving peers need beyond loopback_socket.h: a client's connection, and an
// abortive close. Blocking calls; any thread.
#pragma once

#include <cstdint>

#include "tests/support/loopback_socket.h"

namespace vq::test {

// A connection to 127.0.0.1:`port`, or kNoSocket. The caller closes it.
[[nodiscard]] SocketId ConnectToLoopback(std::uint16_t port);

// Closes the socket with a reset instead of an orderly end: the peer's next read fails.
void ResetSocket(SocketId socket);

}  // namespace vq::test

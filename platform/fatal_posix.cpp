#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/fatal.h"

namespace vq {
namespace {
std::atomic<FatalBoxPresenter> g_presenter{nullptr};

void WriteError(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(STDERR_FILENO, bytes, count);
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// The encoding of the user's locale (LANG, LC_ALL, LC_CTYPE), whether or not the program has
// called setlocale yet: a fatal error can come before the front end has set anything up.
const char* LocaleCodeset() {
  static const char* const codeset = []() -> const char* {
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
    return nl_langinfo_l(CODESET, user);  // the locale is kept: the text lives inside it
  }();
  return codeset;
}

// Writes GBK text to standard error in the locale's encoding, so a terminal shows the words
// the box shows. A character the locale cannot hold becomes "?"; without the conversion the
// bytes go out as they are. Works through a fixed buffer: this may run out of memory.
void WriteGbkToError(std::string_view gbk) {
  char to[64] = "";
  const char* codeset = LocaleCodeset();
  std::size_t n = 0;
  for (; codeset[n] != '\0' && n + sizeof "//TRANSLIT" < sizeof to; ++n) to[n] = codeset[n];
  for (const char* s = "//TRANSLIT"; *s != '\0'; ++s) to[n++] = *s;
  to[n] = '\0';
  const iconv_t conversion = iconv_open(to, "CP936");
  if (reinterpret_cast<std::intptr_t>(conversion) == -1) {  // iconv_open's failure value
    WriteError(gbk.data(), gbk.size());
    return;
  }
  while (!gbk.empty()) {
    char chunk[512];
    char* in = const_cast<char*>(gbk.data());  // iconv's interface is not const-correct
    std::size_t in_left = gbk.size();
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t status = iconv(conversion, &in, &in_left, &out, &out_left);
    const int error = errno;
    WriteError(chunk, static_cast<std::size_t>(out - chunk));
    gbk.remove_prefix(gbk.size() - in_left);
    if (status != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // A byte sequence that is no GBK character, or one that was cut off: one "?", skip a byte.
    WriteError("?", 1);
    gbk.remove_prefix(1);
  }
  iconv_close(conversion);
}
}  // namespace

void SetFatalBoxPresenter(FatalBoxPresenter presenter) {
  g_presenter = presenter;
}

void FatalError(std::string_view gbk_cause) {
  const char prefix[] = "fatal: ";
  WriteError(prefix, sizeof prefix - 1);
  WriteGbkToError(gbk_cause);
  WriteError("\n", 1);
  if (FatalBoxPresenter presenter = g_presenter.load()) presenter(gbk_cause);
  std::_Exit(-1);
}

}  // namespace vq

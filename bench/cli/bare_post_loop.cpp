// The baseline of the list benchmark: the least libcurl program that posts each form body of a file
// to the service and reads the page, nothing more (no page reading, no records written).
//
//   cli_bench_post_loop URL BODIES_FILE fresh|reused
//
// fresh: a new easy handle for every body, so every query has a connection of its own, as the
// program's exchange has. reused: one handle for the whole list, so curl keeps one connection
// alive and only the first query pays for setting it up.
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

std::size_t KeepPage(char* data, std::size_t size, std::size_t count, void* page) noexcept {
  static_cast<std::string*>(page)->append(data, size * count);
  return size * count;
}

// One POST; true when the service answered 200 with a page.
bool Post(CURL* easy, const char* url, const std::string& body) {
  std::string page;
  curl_easy_setopt(easy, CURLOPT_URL, url);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepPage);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &page);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  long status = 0;
  return curl_easy_perform(easy) == CURLE_OK &&
         curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
         !page.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[3], "fresh") != 0 && std::strcmp(argv[3], "reused") != 0)) {
    std::fprintf(stderr, "usage: cli_bench_post_loop URL BODIES_FILE fresh|reused\n");
    return 2;
  }
  const bool fresh = std::strcmp(argv[3], "fresh") == 0;
  std::ifstream bodies(argv[2]);
  if (!bodies) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  EasyHandle kept;
  long failed = 0;
  for (std::string body; std::getline(bodies, body);) {
    if (fresh || !kept) kept.reset(curl_easy_init());
    if (!kept || !Post(kept.get(), argv[1], body)) ++failed;
    if (fresh) kept.reset();
  }
  kept.reset();
  curl_global_cleanup();
  if (failed != 0) std::fprintf(stderr, "%ld queries failed\n", failed);
  return failed == 0 ? 0 : 1;
}

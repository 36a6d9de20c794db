#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "query/query_exchange.h"

namespace vq {
namespace {

struct HostCase {
  std::string_view host;
  const char* endpoint;  // null: refused
};

TEST(QueryEndpoint, TakesAHostAndPortAndRefusesAnythingElse) {
  const HostCase cases[] = {
      {"127.0.0.1:18080", "http://127.0.0.1:18080/android_3.7.php"},
      {"query.example.org", "http://query.example.org/android_3.7.php"},
      {"a-b.c:1", "http://a-b.c:1/android_3.7.php"},
      {"host:65535", "http://host:65535/android_3.7.php"},
      {"", nullptr},
      {":80", nullptr},
      {"host:", nullptr},
      {"host:0", nullptr},
      {"host:65536", nullptr},
      {"host:080", nullptr},
      {"host:8x", nullptr},
      {"host:80:81", nullptr},
      {"http://host", nullptr},
      {"host/path", nullptr},
      {"ho st", nullptr},
      {"a..b", nullptr},
      {".a", nullptr},
      {"a.", nullptr},
      {"[::1]:80", "http://[::1]:80/android_3.7.php"},
      {"[::1]", "http://[::1]/android_3.7.php"},
      {"[::ffff:127.0.0.1]:8080", "http://[::ffff:127.0.0.1]:8080/android_3.7.php"},
      {"[::1", nullptr},
      {"[]:80", nullptr},
      {"[127.0.0.1]", nullptr},
      {"[::1]x", nullptr},
      {"[::g]", nullptr},
      {"::1", nullptr},
      {"host?x=1", nullptr},
      {"\xBE\xA9.cn", nullptr},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.host);
    const std::optional<Text> endpoint = QueryEndpointFor(c.host);
    if (c.endpoint == nullptr) {
      EXPECT_FALSE(endpoint.has_value());
    } else {
      ASSERT_TRUE(endpoint.has_value());
      EXPECT_EQ(endpoint->View(), c.endpoint);
    }
  }
}

// A label may hold 63 bytes but not 64. The 260-byte name plus "cn" (262 bytes) is refused, while
// its first 250 bytes, ending in a dot, plus "cn" (252 bytes) are accepted.
TEST(QueryEndpoint, LabelsAndNamesHaveTheirLengthLimits) {
  const std::string label63(63, 'a');
  EXPECT_TRUE(QueryEndpointFor(label63 + ".cn").has_value());
  EXPECT_FALSE(QueryEndpointFor(label63 + "a.cn").has_value());
  std::string long_name;
  while (long_name.size() < 252) long_name += "abcdefghi.";  // 260 bytes
  EXPECT_FALSE(QueryEndpointFor(long_name + "cn").has_value());
  EXPECT_TRUE(QueryEndpointFor(long_name.substr(0, 250) + "cn").has_value());
}

// VQ_TEST_QUERY_SERVICE_HOST is set by the build, so both calls must yield the same optional.
TEST(QueryEndpoint, TheBuildsEndpointIsTheBuildsHostThroughTheSameRule) {
  EXPECT_EQ(QueryEndpoint(), QueryEndpointFor(VQ_TEST_QUERY_SERVICE_HOST));
}

}  // namespace
}  // namespace vq

// The real engine's entry point on every kind of bad input: it never crashes and attaches
// nothing it cannot read. (No application object and no window exist in this test.)
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "skin/engine/skin_reader.h"
#include "skin/skin_setup.h"
#include "tests/skin/engine_loader.h"
#include "tests/support/random_bytes.h"

namespace vq {
namespace {

// The engine's entry point is called on the whole buffer, and a result of 0 means it attached
// nothing.
int Attach(const std::string& bytes) {
  return test::RealEngine()(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), "", 0, 0, 0);
}

bool Readable(const std::string& bytes) {
  return skin::ReadSkin(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<std::int64_t>(bytes.size()))
      .has_value();
}

TEST(SkinEngine, IsBoundByItsExportedNameAndAttachesNothingOfNullOrNonPositiveLength) {
  ASSERT_NE(test::RealEngine(), nullptr);
  const std::string skin(StoredSkin(kAppliedSkin).View());
  const auto* data = reinterpret_cast<const unsigned char*>(skin.data());
  // Each case must return 0: a null pointer with or without a length, a zero length, a negative
  // length, and INT_MIN.
  EXPECT_EQ(test::RealEngine()(nullptr, 0, "", 0, 0, 0), 0);
  EXPECT_EQ(test::RealEngine()(nullptr, 20275, "", 0, 0, 0), 0);
  EXPECT_EQ(test::RealEngine()(data, 0, "", 0, 0, 0), 0);
  EXPECT_EQ(test::RealEngine()(data, -1, "", 0, 0, 0), 0);
  EXPECT_EQ(test::RealEngine()(data, INT_MIN, nullptr, 1, 2, 3), 0);
}

TEST(SkinEngine, SurvivesEveryTruncationOfARealSkin) {
  ASSERT_NE(test::RealEngine(), nullptr);
  const std::string whole(StoredSkin(kAppliedSkin).View());
  // Every prefix from empty to whole is tried. Only prefixes the reader rejects must attach
  // nothing; a readable prefix may attach.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const std::string prefix = whole.substr(0, length);  // exactly that long, for the sanitizer
    const int attached = Attach(prefix);
    if (!Readable(prefix)) {
      EXPECT_EQ(attached, 0) << "length " << length;
    }
  }
}

TEST(SkinEngine, SurvivesRandomBytes) {
  ASSERT_NE(test::RealEngine(), nullptr);
  test::RandomBytes random(33);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = random.Next(400);
    // One round in three starts with a full header and one in three with the magic alone, so the
    // bytes get past the first check and into the parser.
    if (round % 3 == 0) bytes.insert(0, ".SHE 1\n");
    if (round % 3 == 1) bytes.insert(0, ".SHE");
    const int attached = Attach(bytes);
    if (!Readable(bytes)) {
      EXPECT_EQ(attached, 0);
    }
  }
}

}  // namespace
}  // namespace vq

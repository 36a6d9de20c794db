// What a start that ends in the skin setup's fatal error looks like from outside.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/skin/child_run.h"

namespace vq::test {

// The child ended with the fatal error's exit code, its message naming the engine library and
// its entry point.
inline void ExpectFatalNamingEngine(const ChildOutcome& outcome) {
  ASSERT_TRUE(outcome.started);
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.exit_code, -1);
  EXPECT_NE(outcome.fatal_message.find("SkinH_EL.dll"), std::string::npos) << outcome.fatal_message;
  EXPECT_NE(outcome.fatal_message.find("SkinH_AttachRes"), std::string::npos)
      << outcome.fatal_message;
}

}  // namespace vq::test

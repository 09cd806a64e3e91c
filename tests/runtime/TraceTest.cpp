#include <gtest/gtest.h>

#include "runtime/Trace.h"

TEST(Trace, WritesFileLineMessageLines) {
  testing::internal::CaptureStdout();
  rt::trace("source/PlayState.hx", 42, "missing note style");
  rt::trace("a.hx", 0, "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "source/PlayState.hx:42: missing note style\na.hx:0: \n");
}

#include <gtest/gtest.h>

#include "runtime/Trace.h"

TEST(Trace, WritesFileLineMessageLines) {
  testing::internal::CaptureStdout();
  rt::trace("source/PlayState.cpp", 42, "missing note style");
  rt::trace("a.cpp", 0, "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "source/PlayState.cpp:42: missing note style\na.cpp:0: \n");
}

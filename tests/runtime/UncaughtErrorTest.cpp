/*
 * Checks how rt::UncaughtError::run turns an escaping exception into text on stderr, an optional
 * message box and an exit code. The box is a static hook, so the tests that install recordBox put
 * nullptr back afterwards. recordBox leaves its arguments in two shared strings for the checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/Error.h"
#include "runtime/UncaughtError.h"
#include "runtime/UserError.h"

namespace {

std::string boxTitle, boxMessage;
void recordBox(const std::string& title, const std::string& message) {
  boxTitle = title;
  boxMessage = message;
}

TEST(UncaughtError, PrintsCallSiteAndMessageShowsBoxAndFails) {
  rt::UncaughtError::setMessageBox(recordBox);
  int line = 0;
  testing::internal::CaptureStderr();
  int code = rt::UncaughtError::run([&] {
    // Names the line of the throw below, so the two statements must stay on adjacent lines.
    line = __LINE__ + 1;
    throw rt::Error("Null Object Reference");
  });
  std::string printed = testing::internal::GetCapturedStderr();
  rt::UncaughtError::setMessageBox(nullptr);

  EXPECT_NE(code, 0);
  std::string expected = std::string(__FILE__) + ":" + std::to_string(line) + ": Null Object Reference";
  EXPECT_EQ(printed, expected + "\n");
  EXPECT_EQ(boxTitle, "Error");
  EXPECT_EQ(boxMessage, expected);
}

TEST(UncaughtError, WithoutBoxOnlyStderrAndOtherExceptionsToo) {
  // An earlier test may have left a title here, which would spoil the check that no box appeared.
  boxTitle.clear();
  testing::internal::CaptureStderr();
  int code = rt::UncaughtError::run([] { throw std::runtime_error("bad state"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad state\n");
  EXPECT_EQ(code, rt::UncaughtError::kExitCode);
  EXPECT_TRUE(boxTitle.empty());

  testing::internal::CaptureStderr();
  // An int has no what(), so a fixed text is printed instead.
  code = rt::UncaughtError::run([] { throw 42; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unknown error\n");
  EXPECT_NE(code, 0);

  EXPECT_EQ(rt::UncaughtError::run([] {}), 0);
}

TEST(UncaughtError, AnErrorForTheUserIsPrintedAsItsSentenceAlone) {
  rt::UncaughtError::setMessageBox(recordBox);
  testing::internal::CaptureStderr();
  const int code = rt::UncaughtError::run([] { throw rt::UserError("No display was found."); });
  const std::string printed = testing::internal::GetCapturedStderr();
  rt::UncaughtError::setMessageBox(nullptr);
  EXPECT_EQ(printed, "No display was found.\n");
  EXPECT_EQ(boxMessage, "No display was found.");
  EXPECT_EQ(code, rt::UncaughtError::kExitCode);
}

TEST(UncaughtErrorDeathTest, TerminateReportsAndExitsNonZero) {
  // The statement runs in a child process, so neither the handler nor the exit touches the other
  // tests.
  EXPECT_EXIT(
      {
        rt::UncaughtError::installTerminateHandler();
        try {
          throw rt::Error("escaped");
        } catch (...) {
          // Called inside the catch block, while the exception is still current and a handler can
          // reach it through std::current_exception.
          std::terminate();
        }
      },
      testing::ExitedWithCode(rt::UncaughtError::kExitCode), "escaped");
}

}  // namespace

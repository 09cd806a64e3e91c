/*
 * Checks that System::exit tells the application's listeners before it ends anything, with a
 * terminator that records the codes instead of ending the process.
 */
#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "host/Application.h"
#include "host/System.h"

namespace {

TEST(SystemExitTest, ExitRaisesTheEventAndEndsUnlessCancelled) {
  std::vector<int> ended;
  host::System::setTerminator([&](int code) { ended.push_back(code); });
  host::ApplicationOptions options;
  options.headless = true;
  {
    auto app = rt::make<host::Application>(options);
    hosttest::RecordingListener rec;
    app->addListener(&rec);

    host::System::exit(3);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"exit:3"}));
    EXPECT_EQ(ended, (std::vector<int>{3}));

    rec.cancelExit = true;
    host::System::exit(4);
    EXPECT_EQ(rec.count("exit:4"), 1);
    EXPECT_EQ(ended, (std::vector<int>{3})) << "a cancelled exit does not end the process";
  }
  host::System::exit(5);  // without an application there is nobody to ask
  EXPECT_EQ(ended, (std::vector<int>{3, 5}));
  // The terminator captures the local list by reference, so it has to be removed before the test
  // returns.
  host::System::setTerminator(nullptr);
}

}  // namespace

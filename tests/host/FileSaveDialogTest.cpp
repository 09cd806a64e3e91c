// The file-save dialog against a private session bus: a stand-in portal that
// chooses a file, cancels or fails; the command-line helpers when no portal
// answers; and "ioError" when there is no way to ask at all. Outcomes must
// arrive through the event queue, on the thread that drains it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "host/FileSaveDialog.h"
#include "host/PortalFileChooser.h"
#include "runtime/Trace.h"
#include "runtime/TraceFunction.h"
#include "tests/host/PrivateSessionBus.h"
#include "tests/host/StandInPortal.h"
#include "tests/host/ScopedEnv.h"
#include "tests/host/TempDir.h"

namespace host {
namespace {

using hosttest::PrivateSessionBus;
using hosttest::StandInPortal;
using hosttest::ScopedEnv;
using hosttest::TempDir;

class FileSaveDialogTest : public ::testing::Test {
 protected:
  // Drains the queue on this thread until the outcome arrives (or gives up
  // after a long while, so a broken dialog fails instead of hanging).
  std::optional<FileSaveOutcome> awaitOutcome() {
    for (int i = 0; i < 600 && !outcome; ++i) {
      events.waitFor(50);
      events.drain();
    }
    return outcome;
  }
  FileSaveDialog::Listener listener() {
    return [this](const FileSaveOutcome& o) {
      outcome = o;
      outcomeThread = std::this_thread::get_id();
    };
  }
  // A folder on PATH holding a stand-in "zenity" that records its arguments and prints `output`.
  std::string fakeZenity(const std::string& output, int exitCode) {
    scratch.write("bin/zenity", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " + scratch.file("zenity-args") +
                                    "\necho '" + output + "'\nexit " + std::to_string(exitCode) + "\n");
    chmod(scratch.file("bin/zenity").c_str(), 0755);
    return scratch.file("bin");
  }

  EventQueue events;
  TempDir scratch;
  std::optional<FileSaveOutcome> outcome;
  std::thread::id outcomeThread;
};

TEST_F(FileSaveDialogTest, PortalChoiceIsWrittenAndReportedOnTheDrainingThread) {
  PrivateSessionBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
  StandInPortal portal(bus.address(), StandInPortal::Answer::Choose,
                       "file://" + scratch.path().string() + "/my%20song.json");
  ASSERT_TRUE(portal.ready());
  scratch.write("my song.json", "old");

  auto dialog = rt::make<FileSaveDialog>(&events);
  ASSERT_TRUE(dialog->save("  {\"song\":{}}", "my song.json", listener()));
  EXPECT_FALSE(dialog->save("again", "x.json", listener())) << "one dialog at a time";
  auto result = awaitOutcome();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->type, FileSaveOutcome::COMPLETE) << result->reason;
  EXPECT_EQ(result->path, scratch.file("my song.json"));
  EXPECT_EQ(outcomeThread, std::this_thread::get_id());
  EXPECT_EQ(scratch.read("my song.json"), "  {\"song\":{}}");
  EXPECT_EQ(portal.suggestedName(), "my song.json");
}

TEST_F(FileSaveDialogTest, PortalCancelAndErrorWriteNothing) {
  PrivateSessionBus bus;
  ASSERT_FALSE(bus.address().empty());
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
  ScopedEnv path("PATH", fakeZenity(scratch.file("wrong.json"), 0));  // must not be asked: the portal answered
  const struct {
    StandInPortal::Answer answer;
    std::string type;
  } cases[] = {{StandInPortal::Answer::Cancel, FileSaveOutcome::CANCEL},
               {StandInPortal::Answer::Fail, FileSaveOutcome::IO_ERROR}};
  for (const auto& c : cases) {
    StandInPortal portal(bus.address(), c.answer);
    ASSERT_TRUE(portal.ready());
    outcome.reset();
    auto dialog = rt::make<FileSaveDialog>(&events);
    ASSERT_TRUE(dialog->save("text", "a.json", listener()));
    auto result = awaitOutcome();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->type, c.type);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("wrong.json")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("zenity-args")));
  }
}

TEST_F(FileSaveDialogTest, DroppingAnOpenDialogClosesTheRequestAndReportsNothing) {
  PrivateSessionBus bus;
  ASSERT_FALSE(bus.address().empty());
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
  StandInPortal portal(bus.address(), StandInPortal::Answer::Never);
  ASSERT_TRUE(portal.ready());
  auto dialog = rt::make<FileSaveDialog>(&events);
  ASSERT_TRUE(dialog->save("text", "a.json", listener()));
  for (int i = 0; i < 20; ++i) events.waitFor(10);  // the request reaches the portal meanwhile
  dialog = nullptr;
  for (int i = 0; i < 100 && !portal.closed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  events.drain();
  EXPECT_TRUE(portal.closed());
  EXPECT_FALSE(outcome);
}

TEST_F(FileSaveDialogTest, WithoutAPortalTheCommandHelperIsAsked) {
  PrivateSessionBus bus;  // a bus on which nobody owns the portal's name
  ASSERT_FALSE(bus.address().empty());
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
  ScopedEnv path("PATH", fakeZenity(scratch.file("chosen.json"), 0));
  auto dialog = rt::make<FileSaveDialog>(&events);
  ASSERT_TRUE(dialog->save("text", "a/b.json", listener()));
  auto result = awaitOutcome();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->type, FileSaveOutcome::COMPLETE) << result->reason;
  EXPECT_EQ(scratch.read("chosen.json"), "text");
  // Arguments one by one, the suggested name made a plain file name.
  EXPECT_EQ(scratch.read("zenity-args"), "--file-selection\n--save\n--confirm-overwrite\n--title=Save\n--filename=a_b.json\n");
}

TEST_F(FileSaveDialogTest, HelperCancelIsACancel) {
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "");
  ScopedEnv path("PATH", fakeZenity("", 1));
  auto dialog = rt::make<FileSaveDialog>(&events);
  ASSERT_TRUE(dialog->save("text", "a.json", listener()));
  auto result = awaitOutcome();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->type, FileSaveOutcome::CANCEL);
}

TEST_F(FileSaveDialogTest, NoWayToAskIsAnIoErrorSaidOnceInTheLog) {
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "");
  ScopedEnv path("PATH", scratch.path().string());
  std::vector<std::string> lines;
  rt::setTraceFunction([&lines](std::string_view, int, std::string_view message) {
    lines.emplace_back(message);
  });
  for (int attempt = 0; attempt < 2; ++attempt) {
    outcome.reset();
    auto dialog = rt::make<FileSaveDialog>(&events);
    ASSERT_TRUE(dialog->save("text", "a.json", listener()));
    auto result = awaitOutcome();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->type, FileSaveOutcome::IO_ERROR);
    EXPECT_NE(result->reason.find("neither zenity nor kdialog"), std::string::npos) << result->reason;
  }
  rt::setTraceFunction(nullptr);
  // Once per run (no other test of this binary goes without a dialog).
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("No file-save dialog: no desktop file-chooser portal answered"), std::string::npos) << lines[0];
}

TEST(PortalFileChooserTest, FileUrisBecomeLocalPaths) {
  const struct {
    const char* uri;
    const char* path;
  } cases[] = {
      {"file:///home/a/my%20song.json", "/home/a/my song.json"},
      {"file:///tmp/%C3%A9.json", "/tmp/\xC3\xA9.json"},
      {"file://server/share/a.json", ""},
      {"https://example.org/a.json", ""},
      {"file:///tmp/bad%2", ""},
      {"file:///tmp/nul%00.json", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PortalFileChooser::pathFromUri(c.uri), c.path) << c.uri;
  EXPECT_EQ(PortalFileChooser::requestPath(":1.42", "t7"), "/org/freedesktop/portal/desktop/request/1_42/t7");
}

}  // namespace
}  // namespace host

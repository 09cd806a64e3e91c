// The URL opener hands the address to a stand-in program as one argument of
// its own: characters a shell would act on reach it unchanged and run nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.h"
#include "host/System.h"
#include "host/UrlOpener.h"

namespace {

// Waits (up to about ten seconds) for the stand-in to finish writing.
std::string awaitFile(const std::string& path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (std::filesystem::exists(path + ".done")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class UrlOpenerTest : public ::testing::Test {
 protected:
  hosttest::TempDir dir;
  std::string out = dir.file("arguments.txt");
  void SetUp() override {
    // The stand-in writes each argument on a line, then marks that it is done.
    host::UrlOpener::setCommand(
        {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\" && : > \"$0.done\"", out});
  }
  void TearDown() override { host::UrlOpener::setCommand({}); }
};

TEST_F(UrlOpenerTest, TheAddressIsOneArgumentThatNoShellReads) {
  const std::string address = "http://example.test/a b;touch \"" + dir.file("pwned") + "\" $(id) `id` | x";
  ASSERT_TRUE(host::System::openURL(address));
  EXPECT_EQ(awaitFile(out), address + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST_F(UrlOpenerTest, AMissingOpenerIsReportedAndTheDefaultComesBack) {
  host::UrlOpener::setCommand({dir.file("no-such-opener")});
  EXPECT_FALSE(host::UrlOpener::open("http://example.test"));
  host::UrlOpener::setCommand({});
  EXPECT_EQ(host::UrlOpener::command(), std::vector<std::string>{"xdg-open"});
}

}  // namespace

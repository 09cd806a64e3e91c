/*
 * Checks where the local store puts its files: the default folder derived from environment
 * variables and application names, an explicitly set root, and the path of a single store. The
 * environment belongs to the whole process, so each change is held by a scoped guard that undoes
 * it when its block ends, and nested guards unwind in reverse order.
 */
#include "host/LocalStore.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/Application.h"
#include "runtime/Error.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before the variable is changed, since setenv may invalidate the pointer getenv
    // returned.
    if (had_) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, not left behind as an empty one.
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(LocalStoreTest, DefaultRootFollowsTheUserDataFolderAndApplicationNames) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(host::LocalStore::defaultRoot("quillmarsh", "Vs Pello"), "/data/home/quillmarsh/Vs Pello");
    // Names that would climb out of or add folders are each replaced by a fixed fallback name.
    EXPECT_EQ(host::LocalStore::defaultRoot("../evil", "a/b"), "/data/home/beatwick/beatwick");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(host::LocalStore::defaultRoot("c", "f"), "/home/player/.local/share/c/f");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  host::ApplicationOptions options;
  options.headless = true;
  auto app = rt::make<host::Application>(options);
  app->meta()["company"] = "quillmarsh";
  app->meta()["file"] = "Vs Pello";
  EXPECT_EQ(host::LocalStore::root(), "/home/player/.local/share/quillmarsh/Vs Pello");
  host::LocalStore::setRoot("/tmp/elsewhere");
  EXPECT_EQ(host::LocalStore::pathFor("brindlekit", ""), "/tmp/elsewhere/brindlekit.json");
  // "." and empty segments are dropped, leaving a/b, while the ".." in the next case is refused
  // with an error.
  EXPECT_EQ(host::LocalStore::pathFor("s", "./a//b/"), "/tmp/elsewhere/a/b/s.json");
  EXPECT_THROW(host::LocalStore::pathFor("s", "a/../../b"), rt::Error);
  host::LocalStore::setRoot("");
}

TEST(LocalStoreTest, WithoutHomeTheUsersHomeFolderIsUsedNeverTheWorkingFolder) {
  const passwd* user = getpwuid(getuid());
  ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/') << "the test needs a user with a home folder";
  // Copied into a string, because getpwuid's result may be overwritten by a later call.
  const std::string userShare = std::string(user->pw_dir) + "/.local/share/c/f";
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  const struct {
    const char* home;
    std::string root;
  } cases[] = {
      {nullptr, userShare},
      {"", userShare},
      {"relative/home", userShare},  // would be below the working folder
      {"/home/player", "/home/player/.local/share/c/f"},
  };
  for (const auto& c : cases) {
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(host::LocalStore::defaultRoot("c", "f"), c.root) << (c.home ? c.home : "HOME unset");
  }
}

}  // namespace

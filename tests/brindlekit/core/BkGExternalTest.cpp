// Screen passes are accepted and never used; openURL puts "http://" in front
// of addresses without their scheme and reaches the desktop's opener;
// resizeWindow resizes the application's window, and the game hears it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CoreTestSupport.h"
#include "brindlekit/BkG.h"
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "host/UrlOpener.h"
#include "host/Window.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/input/RunningGameFixture.h"

namespace brindlekit::test {
namespace {

using BkGExternalTest = CoreTest;

// Registers the classes before each lookup, so no test has to. An unknown name throws with that
// name in the message, where a null pointer would only crash the caller.
const rt::ClassInfo& classNamed(const char* name) {
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(name);
  if (!info) throw std::runtime_error(std::string("no class ") + name);
  return *info;
}

// Finds the static by name and calls it through its function object, as a caller without the C++
// declaration would. The name must belong to a function, not a variable.
rt::Dynamic callStatic(const char* name, std::vector<rt::Dynamic> args) {
  const rt::Member* member = classNamed("brindlekit.BkG").findStatic(name);
  if (!member) throw std::runtime_error(std::string("no static ") + name);
  return member->staticFunction->call(args);
}

TEST_F(BkGExternalTest, UrlsWithoutTheirSchemeGetHttp) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://a.test/x", "http://a.test/x"},
      {"https://a.test", "https://a.test"},
      {"a.test/page", "http://a.test/page"},
      {"HTTPS://a.test", "http://HTTPS://a.test"},  // the scheme is matched in lower case only
      {"ftp://a.test", "http://ftp://a.test"},
      {"", "http://"},
  };
  for (const auto& [url, opened] : cases) EXPECT_EQ(BkG::urlToOpen(url), opened) << url;
}

TEST_F(BkGExternalTest, OpenURLReachesTheOpener) {
  // The process id keeps parallel runs apart. Both files are removed first, because a stale .done
  // would end the wait below too early.
  const auto out = std::filesystem::temp_directory_path() / ("beatwick-openurl-" + std::to_string(getpid()));
  std::filesystem::remove(out);
  std::filesystem::remove(out.string() + ".done");
  // After `sh -c script` the next argument is $0, here the output path, and the address the opener
  // appends becomes $1. The .done file is made only once the text is written, so seeing it means
  // the output is complete.
  host::UrlOpener::setCommand({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0\" && : > \"$0.done\"", out.string()});
  callStatic("openURL", {rt::Dynamic("beatwick.test/play"), rt::Dynamic("_self")});
  // The command runs in a process of its own, so the test polls for it: 1000 tries of 10 ms, about
  // ten seconds at most.
  for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(out.string() + ".done"); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::stringstream opened;
  opened << std::ifstream(out).rdbuf();
  EXPECT_EQ(opened.str(), "http://beatwick.test/play");
  // The command is a static setting and would outlast this test, so it is taken off again.
  host::UrlOpener::setCommand({});
  std::filesystem::remove(out);
  std::filesystem::remove(out.string() + ".done");
}

TEST_F(BkGExternalTest, PostProcessPassesAreInert) {
  auto pass = rt::make<PostProcess>("void main() {}");
  EXPECT_EQ(BkG::addPostProcess(pass), pass);
  BkG::removePostProcess(pass);
  pass->enable(nullptr);
  pass->set_to(pass.get());
  pass->setUniform("time", 1.5);
  pass->render(nullptr);
  // Built by name with a null in place of the shader text, which the constructor has to accept.
  const rt::Dynamic byName(classNamed("brindlekit.effects.postprocess.PostProcess").create(std::vector<rt::Dynamic>{rt::Dynamic()}));
  ASSERT_FALSE(byName.isNull());
  // Called with no arguments, even setUniform and set_to, which take some above: each must still
  // return null and not throw.
  for (const char* method : {"enable", "capture", "rebuild", "update", "render", "setUniform", "set_to"}) {
    EXPECT_TRUE(rt::Reflect::callMethod(byName, method, std::vector<rt::Dynamic>{}).isNull()) << method;
  }
  const rt::Dynamic returned = callStatic("addPostProcess", {byName});
  EXPECT_EQ(returned, byName);
}

using BkGWindowTest = RunningGameTest<BkState>;

TEST_F(BkGWindowTest, ResizeWindowByNameResizesTheWindowAndTheGameFollows) {
  startGame(320, 240);
  callStatic("resizeWindow", {rt::Dynamic(640), rt::Dynamic(480)});
  // The request alone is not checked; one frame lets the new size reach the stage and the game.
  frame();
  EXPECT_EQ(app->window()->width(), 640);
  EXPECT_EQ(app->window()->height(), 480);
  EXPECT_EQ(stage->stageWidth(), 640);
  EXPECT_EQ(BkG::scaleMode->deviceSize->x(), 640) << "the game measured the new window";
  EXPECT_EQ(BkG::scaleMode->deviceSize->y(), 480);
  EXPECT_EQ(BkG::width, 320) << "the game keeps its own size";
  // No size at all changes nothing.
  for (const auto& [width, height] : {std::pair{0, 480}, std::pair{640, -5}}) {
    // One side at zero or below is enough for the request to be dropped, and the frame after it
    // gives a late resize the chance to show.
    BkG::resizeWindow(width, height);
    frame();
    EXPECT_EQ(app->window()->width(), 640);
    EXPECT_EQ(app->window()->height(), 480);
  }
}

}  // namespace
}  // namespace brindlekit::test

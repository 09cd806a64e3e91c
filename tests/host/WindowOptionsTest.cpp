#include <gtest/gtest.h>

#include "host/System.h"
#include "host/WindowAttributes.h"

namespace {

TEST(WindowOptionsTest, WindowOptionsOverrideAttributesByName) {
  host::WindowAttributes a;
  host::System::parseArguments(a, {"--window-width=1920", "--window-height=1080", "--window-fullscreen=true",
                                   "--window-title=Hello=World", "--window-resizable=0", "--window-x=-20",
                                   "--window-frameRate=60", "--window-vsync=true", "--window-stencil=false",
                                   "--window-antialiasing=4"});
  EXPECT_EQ(a.width, 1920);
  EXPECT_EQ(a.height, 1080);
  EXPECT_TRUE(a.fullscreen);
  EXPECT_EQ(a.title, "Hello=World");
  EXPECT_FALSE(a.resizable);
  EXPECT_EQ(a.x, -20);
  EXPECT_EQ(a.frameRate, 60.0);
  // Context attributes are reachable through the same option prefix.
  EXPECT_TRUE(a.context.vsync);
  EXPECT_FALSE(a.context.stencil);
  EXPECT_EQ(a.context.antialiasing, 4);
}

TEST(WindowOptionsTest, UnknownNamesBadValuesAndOtherArgumentsChangeNothing) {
  const host::WindowAttributes defaults;
  host::WindowAttributes a;
  host::System::parseArguments(a, {"--window-colour=red", "--window-width=wide", "--window-height=",
                                   "--window-width", "--window-fullscreen=yes", "--windowwidth=3",
                                   "width=5", "--window-height=99999999999", "-window-width=5", ""});
  EXPECT_EQ(a.width, defaults.width);
  EXPECT_EQ(a.height, defaults.height);
  EXPECT_EQ(a.fullscreen, defaults.fullscreen);
  EXPECT_EQ(a.title, defaults.title);
  EXPECT_FALSE(host::System::verbose());
}

TEST(WindowOptionsTest, DefaultsAreTheGamesWindowAndVerboseIsRecognised) {
  host::WindowAttributes a;
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_TRUE(a.resizable);
  EXPECT_FALSE(a.fullscreen);
  EXPECT_TRUE(a.context.depth);
  EXPECT_TRUE(a.context.stencil);
  EXPECT_FALSE(a.context.vsync);
  EXPECT_EQ(a.context.colorDepth, 32);
  host::System::parseArguments(a, {"-verbose"});
  EXPECT_TRUE(host::System::verbose());
}

}  // namespace

/*
 * Feeds command lines to System::parseArguments and looks at what they leave in a
 * WindowAttributes. The tests cover accepted options, refused ones, arguments that merely resemble
 * options, the help text and the defaults. Refusals are compared with a default-constructed
 * WindowAttributes, so those checks hold whatever the default values are.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/System.h"
#include "host/WindowAttributes.h"
#include "runtime/Error.h"

namespace {

TEST(WindowOptionsTest, WindowOptionsOverrideAttributesByName) {
  host::WindowAttributes a;
  // The title shows that the value runs from the first equals sign to the end, later equals signs
  // included. "0" counts as false, and a position may be negative although a size may not.
  host::System::parseArguments(a, {"--window-width=1920", "--window-height=1080", "--window-fullscreen=true",
                                   "--window-title=Hello=World", "--window-resizable=0", "--window-x=-20",
                                   "--window-frameRate=60", "--window-vsync=true", "--window-stencil=false",
                                   "--window-antialiasing=4", "--window-type=software"});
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
  EXPECT_EQ(a.context.type, "software");
}

TEST(WindowOptionsTest, RefusedWindowOptionsAreErrorsNamingTheOptionAndChangeNothing) {
  const host::WindowAttributes defaults;
  struct Case {
    const char* argument;
    const char* named;
  };
  // The rows cover an unknown name, text for a number, an empty value, no equals sign, a word that
  // is no boolean, a number past the 32-bit range (99999999999 against 2147483647), sizes and
  // rates out of range, "nan", and an unknown context type.
  const Case cases[] = {
      {"--window-colour=red", "--window-colour"},      {"--window-width=wide", "--window-width"},
      {"--window-height=", "--window-height"},         {"--window-width", "--window-width"},
      {"--window-fullscreen=yes", "--window-fullscreen"}, {"--window-height=99999999999", "--window-height"},
      {"--window-width=-640", "--window-width"},       {"--window-height=0", "--window-height"},
      {"--window-frameRate=0.001", "--window-frameRate"}, {"--window-frameRate=0", "--window-frameRate"},
      {"--window-frameRate=-60", "--window-frameRate"}, {"--window-frameRate=nan", "--window-frameRate"},
      {"--window-type=sofware", "--window-type"},
  };
  for (const Case& c : cases) {
    host::WindowAttributes a;
    try {
      // A valid width stands before each bad argument. Should the call return instead of throwing,
      // ADD_FAILURE marks that row and the loop goes on to the next.
      host::System::parseArguments(a, {"--window-width=800", c.argument});
      ADD_FAILURE() << c.argument << " was accepted";
    } catch (const rt::Error& e) {
      EXPECT_NE(e.message().find(c.named), std::string::npos) << e.message();
    }
    EXPECT_EQ(a.height, defaults.height) << c.argument;
    EXPECT_EQ(a.frameRate, defaults.frameRate) << c.argument;
  }
}

TEST(WindowOptionsTest, OtherArgumentsAreLeftAlone) {
  const host::WindowAttributes defaults;
  host::WindowAttributes a;
  // Near misses of the prefix: a hyphen left out, no dashes, a single dash, and an empty string.
  // Their values differ from the default width, so a wrong match would show.
  host::System::parseArguments(a, {"--windowwidth=3", "width=5", "-window-width=5", ""});
  EXPECT_EQ(a.width, defaults.width);
  EXPECT_FALSE(host::System::verbose());
}

TEST(WindowOptionsTest, HelpIsRecognisedAndListsTheWindowOptions) {
  EXPECT_TRUE(host::System::wantsHelp({"--window-width=5", "--help"}));
  // The bare word without dashes is not a request for help.
  EXPECT_FALSE(host::System::wantsHelp({"--window-width=5", "help"}));
  const std::string usage = host::System::usage("beatwick");
  for (const char* option : {"--help", "--window-", "width", "frameRate", "fullscreen"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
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

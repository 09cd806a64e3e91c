// Settings defaults and start-up corrections, and the key binds kept by key
// name in the save.
#include <gtest/gtest.h>

#include "brindlekit/util/BkSave.h"
#include "source/settings/KeyBinds.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/song/Conductor.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Puts values into the bound save, runs initSave() or keyCheck() over them and reads back what the
// save then holds. initSave() fills in missing settings, corrects some stored ones and passes
// results on to Main and Conductor, while keyCheck() looks after the key binds alone. Both work on
// whichever save is bound at the time, so the tests that bind another one do so before calling
// them. Values are compared as text, which lets flags, numbers and key names share one table.
class SettingsTest : public GameTest {
 protected:
  // Fetched anew at each call, because some tests bind another save halfway and must then read
  // from that one.
  rt::AnonObject& data() { return VestoEngineData::data(); }
  std::string text(const char* key) { return data().get(key).toString(); }
};

TEST_F(SettingsTest, AnEmptySaveGetsEveryDefault) {
  VestoEngineData::initSave();
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"newInput", "true"},      {"downscroll", "false"},  {"dfjk", "false"},       {"accuracyDisplay", "true"},
      {"offset", "0"},           {"songPosition", "false"}, {"fps", "false"},       {"changedHit", "false"},
      {"changedHitX", "-1"},     {"changedHitY", "-1"},    {"fpsRain", "false"},    {"fpsCap", "120"},
      {"scrollSpeed", "1"},      {"npsDisplay", "false"},  {"frames", "10"},        {"accuracyMod", "1"},
      {"watermark", "true"},     {"ghost", "true"},        {"distractions", "true"}, {"flashing", "true"},
      {"resetButton", "false"},  {"botplay", "false"},     {"cpuStrums", "false"},  {"strumline", "false"},
      {"customStrumLine", "0"},  {"upBind", "W"},          {"downBind", "S"},       {"leftBind", "A"},
      {"rightBind", "D"},        {"killBind", "R"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(text(key), value) << key;
  // The flag is set from the save after the defaults are in, so an empty save turns the watermark
  // on.
  EXPECT_TRUE(Main::watermarks);
}

TEST_F(SettingsTest, StoredValuesStayAndOutOfRangeOnesAreCorrected) {
  struct Case {
    const char* key;
    rt::Dynamic stored;
    std::string after;
  } cases[] = {
      {"ghost", false, "false"},
      {"offset", 0.3, "0.3"},
      {"fpsCap", 290, "290"},  // the options can set 290, so it must survive a restart
      {"fpsCap", 60, "60"},
      {"fpsCap", 291, "120"},
      {"fpsCap", 30, "120"},
      {"fpsCap", std::string("fast"), "120"},
      {"frames", 0, "1"},
      {"frames", 25, "20"},
      {"frames", 20, "20"},
      {"frames", 1, "1"},
      {"frames", std::string("ten"), "10"},
  };
  // The two numeric settings are corrected differently. An fpsCap outside its range falls back to
  // the default, so 291 and 30 both give 120, while frames moves to the nearest limit, so 0 gives
  // 1 and 25 gives 20. Text in place of a number gives the default for both.
  for (const Case& c : cases) {
    data().set(c.key, c.stored);
    VestoEngineData::initSave();
    EXPECT_EQ(text(c.key), c.after) << c.key << " stored " << c.stored.toString();
  }
  // The timing windows follow the corrected safe frames.
  data().set("frames", 25);
  VestoEngineData::initSave();
  EXPECT_EQ(Conductor::safeFrames, 20);
  // 20 frames at 60 a second last 333.3 ms, and the window is kept in whole milliseconds. The
  // uncorrected 25 frames would have given 416.
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 333);
}

TEST_F(SettingsTest, TheCustomRatingPositionIsDefaultedOnlyAsAGroup) {
  data().set("changedHit", true);
  VestoEngineData::initSave();
  // changedHit alone decides for the group: while it is present, a missing coordinate is left
  // missing.
  EXPECT_FALSE(data().has("changedHitX"));

  data().remove("changedHit");
  data().set("changedHitX", 200);
  VestoEngineData::initSave();
  // With changedHit gone the whole group is written again, so the stored 200 is lost to the
  // default -1.
  EXPECT_EQ(text("changedHitX"), "-1");
  EXPECT_EQ(text("changedHit"), "false");
}

TEST_F(SettingsTest, TheWatermarkFlagFollowsTheSave) {
  // Off and then on, so at least one of the two results must be a change made by initSave(),
  // whatever the flag was before.
  data().set("watermark", false);
  VestoEngineData::initSave();
  EXPECT_FALSE(Main::watermarks);
  data().set("watermark", true);
  VestoEngineData::initSave();
  EXPECT_TRUE(Main::watermarks);
}

TEST_F(SettingsTest, KeyCheckDefaultsMissingEmptyAndUnknownBindsOnly) {
  data().set("upBind", std::string("I"));
  data().set("downBind", std::string(""));
  data().set("rightBind", std::string("NOT_A_KEY"));
  // A stored null counts as missing. leftBind is never set at all, so the five binds cover a good
  // name, an empty one, an absent one, an unknown one and a null.
  data().set("killBind", rt::Dynamic());
  testing::internal::CaptureStdout();
  KeyBinds::keyCheck();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text("upBind"), "I");
  EXPECT_EQ(text("downBind"), "S");
  EXPECT_EQ(text("leftBind"), "A");
  EXPECT_EQ(text("rightBind"), "D");
  EXPECT_EQ(text("killBind"), "R");
  EXPECT_EQ(printed.find("No UP"), std::string::npos);
  size_t at = 0;
  for (const char* line : {"No DOWN", "No LEFT", "No RIGHT", "No KILL"}) {
    // Each search begins where the last one matched, so the messages must also come in this order.
    at = printed.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << printed;
  }
  EXPECT_NE(printed.find("source/settings/KeyBinds.cpp:"), std::string::npos);

  // A lower-case key name is a key name: the keyboard's names ignore case.
  data().set("leftBind", std::string("j"));
  KeyBinds::keyCheck();
  EXPECT_EQ(text("leftBind"), "j");
}

TEST_F(SettingsTest, TheEnginesOwnStoreIsNotCheckedForBinds) {
  // The game object binds the engine's store before the title screen binds
  // the game's; the first controls are made in between.
  ASSERT_TRUE(brindlekit::BkG::save->bind(brindlekit::BkSave::ENGINE_NAME));
  testing::internal::CaptureStdout();
  KeyBinds::keyCheck();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(data().has("upBind")) << "the defaults went into the engine's store";
  // Controls made meanwhile still answer to the default keys.
  EXPECT_EQ(KeyBinds::keyName("upBind"), "W");
  EXPECT_EQ(KeyBinds::keyName("killBind"), "R");

  // The same check on a save with another name does report and fill the binds, which shows that
  // the silence above came from the engine's name.
  ASSERT_TRUE(brindlekit::BkG::save->bind("settings-test"));
  testing::internal::CaptureStdout();
  KeyBinds::keyCheck();
  const std::string printed = testing::internal::GetCapturedStdout();
  for (const char* line : {"No UP", "No DOWN", "No LEFT", "No RIGHT", "No KILL"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  }
  EXPECT_EQ(text("upBind"), "W");
}

TEST_F(SettingsTest, BindsSurviveAFlushAndTheNextRun) {
  ASSERT_TRUE(brindlekit::BkG::save->bind("settings-test"));
  VestoEngineData::initSave();
  data().set("upBind", std::string("I"));
  data().set("ghost", false);
  ASSERT_TRUE(brindlekit::BkG::save->flush());
  // Closing the shared objects drops the copies in memory, so the next bind has to read what
  // flush() wrote.
  display::SharedObject::closeAll();
  auto next = rt::make<brindlekit::BkSave>();
  ASSERT_TRUE(next->bind("settings-test"));
  brindlekit::BkG::save = next;
  // The second run's defaults must not overwrite what was loaded: "I" and false both differ from
  // the defaults W and true.
  VestoEngineData::initSave();
  EXPECT_EQ(text("upBind"), "I");
  EXPECT_EQ(text("ghost"), "false");
}

}  // namespace
}  // namespace beatwick::test

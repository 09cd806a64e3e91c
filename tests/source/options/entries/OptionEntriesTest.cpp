// The options entries: every switch entry's key, labels and presses; the
// value entries' steps, clamps and value lines; the base's refusals.
#include <gtest/gtest.h>

#include <functional>

#include "brindlekit/BkGame.h"
#include "runtime/Error.h"
#include "source/options/entries/AccuracyDOption.h"
#include "source/options/entries/AccuracyOption.h"
#include "source/options/entries/BotPlay.h"
#include "source/song/Conductor.h"
#include "source/options/entries/CpuStrums.h"
#include "source/options/entries/DistractionsAndEffectsOption.h"
#include "source/options/entries/DownscrollOption.h"
#include "source/options/entries/FPSCapOption.h"
#include "source/options/entries/FPSOption.h"
#include "source/options/entries/FlashingLightsOption.h"
#include "source/options/entries/GhostTapOption.h"
#include "source/options/entries/Judgement.h"
#include "source/shell/Main.h"
#include "source/options/entries/NPSDisplayOption.h"
#include "source/options/entries/OffsetMenu.h"
#include "source/play/PlayState.h"
#include "source/options/OptionCategory.h"
#include "source/options/entries/RainbowFPSOption.h"
#include "source/options/entries/ResetButtonOption.h"
#include "source/settings/SaveValue.h"
#include "source/options/entries/ScrollSpeedOption.h"
#include "source/options/entries/SongPositionOption.h"
#include "source/settings/VestoEngineData.h"
#include "source/options/entries/WatermarkOption.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Calls the entries directly, with no menu around them. They work on statics and on the shared
// settings, so the fixture puts those statics back around each test.
class OptionEntriesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Conductor::initStatics();
    // A fixed refresh rate makes the frame-cap results independent of the display the tests run
    // on.
    FPSCapOption::refreshRate = [] { return 144; };
  }
  void TearDown() override {
    FPSCapOption::refreshRate = &FPSCapOption::windowRefreshRate;
    Main::watermarks = true;
    Conductor::initStatics();
    GameTest::TearDown();
  }
  // The live settings, not a copy: what a test sets here is what the entries read next.
  rt::AnonObject& data() { return VestoEngineData::data(); }
  // Compares settings as text, so a flag reads "true" or "false" whatever its stored type.
  std::string text(const char* key) { return data().get(key).toString(); }
};

// Returns a maker and not an entry, so the table can be built first and each entry created only
// after its key has been set.
template <class Entry>
std::function<rt::Ref<Option>()> make() {
  return [] { return rt::make<Entry>("about it"); };
}

TEST_F(OptionEntriesTest, SwitchEntriesFlipTheirKeyAndRelabel) {
  struct Row {
    std::function<rt::Ref<Option>()> create;
    const char* key;
    const char* onLabel;
    const char* offLabel;
  };
  const Row rows[] = {
      {make<AccuracyOption>(), "accuracyDisplay", "Accuracy on", "Accuracy off"},
      {make<FPSOption>(), "fps", "FPS Counter on", "FPS Counter off"},
      {make<GhostTapOption>(), "ghost", "Ghost Tapping", "No Ghost Tapping"},
      {make<CpuStrums>(), "cpuStrums", "Light CPU Strums", "CPU Strums stay static"},
      {make<DistractionsAndEffectsOption>(), "distractions", "Distractions on", "Distractions off"},
      {make<DownscrollOption>(), "downscroll", "Downscroll", "Upscroll"},
      {make<FlashingLightsOption>(), "flashing", "Flashing Lights on", "Flashing Lights off"},
      {make<SongPositionOption>(), "songPosition", "Song Position on", "Song Position off"},
      {make<NPSDisplayOption>(), "npsDisplay", "NPS Display on", "NPS Display off"},
      {make<ResetButtonOption>(), "resetButton", "Reset Button on", "Reset Button off"},
      {make<RainbowFPSOption>(), "fpsRain", "FPS Rainbow on", "FPS Rainbow off"},
      {make<BotPlay>(), "botplay", "BotPlay on", "BotPlay off"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Stores a null value in place of any default, so the first label shows how an unset key is
    // treated.
    data().set(row.key, rt::Dynamic());  // absent reads as off
    rt::Ref<Option> entry = row.create();
    EXPECT_EQ(entry->getDisplay(), row.offLabel);
    EXPECT_EQ(entry->getDescription(), "about it");
    EXPECT_FALSE(entry->getAccept());
    EXPECT_TRUE(entry->press());
    EXPECT_EQ(text(row.key), "true");
    EXPECT_EQ(entry->getDisplay(), row.onLabel);
    EXPECT_TRUE(entry->press());
    EXPECT_EQ(text(row.key), "false");
    EXPECT_EQ(entry->getDisplay(), row.offLabel);
    data().set(row.key, true);
    EXPECT_EQ(row.create()->getDisplay(), row.onLabel) << "a new entry reads the stored value";
    // A switch entry holds no value: the menu never asks, and the base refuses.
    EXPECT_THROW(entry->getValue(), rt::Error);
    // left() stands for the value side of the base class: a switch entry does not override it, so
    // the call throws.
    EXPECT_THROW(entry->left(), rt::Error);
  }
}

TEST_F(OptionEntriesTest, BotPlayTracesItsNewValue) {
  auto entry = rt::make<BotPlay>("");
  // Capturing starts after the entry is built and ends with GetCapturedStdout; the two calls must
  // stay paired, or later output would be swallowed.
  testing::internal::CaptureStdout();
  entry->press();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("BotPlay : true"), std::string::npos);
}

TEST_F(OptionEntriesTest, WatermarksFollowTheFlagTheScreensRead) {
  Main::watermarks = true;
  // The stored value and the flag disagree on purpose. The label says on, so it follows the flag,
  // and a press flips the flag and writes the result to the key.
  data().set("watermark", false);
  auto entry = rt::make<WatermarkOption>("");
  EXPECT_EQ(entry->getDisplay(), "Watermarks on");
  EXPECT_TRUE(entry->press());
  EXPECT_FALSE(Main::watermarks);
  EXPECT_EQ(text("watermark"), "false");
  EXPECT_EQ(entry->getDisplay(), "Watermarks off");
  entry->press();
  EXPECT_TRUE(Main::watermarks);
  EXPECT_EQ(text("watermark"), "true");
}

TEST_F(OptionEntriesTest, AccuracyModeIsAlwaysOneOfItsTwoValues) {
  struct Row {
    rt::Dynamic stored;
    const char* label;
    const char* afterPress;
    const char* labelAfter;
  } rows[] = {
      {rt::Dynamic(), "Accuracy Mode: Complex", "1", "Accuracy Mode: Complex"},
      {1, "Accuracy Mode: Complex", "0", "Accuracy Mode: Accurate"},
      {0, "Accuracy Mode: Accurate", "1", "Accuracy Mode: Complex"},
      {7, "Accuracy Mode: Complex", "1", "Accuracy Mode: Complex"},
      {std::string("0"), "Accuracy Mode: Complex", "1", "Accuracy Mode: Complex"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored.toString());
    data().set("accuracyMod", row.stored);
    auto entry = rt::make<AccuracyDOption>("");
    EXPECT_EQ(entry->getDisplay(), row.label);
    EXPECT_TRUE(entry->press());
    EXPECT_EQ(text("accuracyMod"), row.afterPress);
    EXPECT_EQ(entry->getDisplay(), row.labelAfter);
  }
}

TEST_F(OptionEntriesTest, ScrollSpeedStepsByATenthWithinOneToFour) {
  auto entry = rt::make<ScrollSpeedOption>("");
  EXPECT_TRUE(entry->getAccept());
  EXPECT_EQ(entry->getDisplay(), "Scroll Speed");
  // Accepting does nothing here; the value moves through left and right only.
  EXPECT_FALSE(entry->press());
  struct Row {
    double stored;
    bool right;
    const char* value;
  } rows[] = {
      {1, false, "Current Scroll Speed: 1"},  // clamped at the bottom
      {1, true, "Current Scroll Speed: 1.1"},
      {1.25, true, "Current Scroll Speed: 1.4"},
      {3.95, true, "Current Scroll Speed: 4"},
      {4, true, "Current Scroll Speed: 4"},
      {9, false, "Current Scroll Speed: 4"},  // a hand-edited value comes back into range
      {0, true, "Current Scroll Speed: 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.stored << (row.right ? " right" : " left"));
    data().set("scrollSpeed", row.stored);
    // Both directions report true even when the value is already at its end, unlike the
    // safe-frames entry.
    EXPECT_TRUE(row.right ? entry->right() : entry->left());
    EXPECT_EQ(entry->getValue(), row.value);
  }
  data().set("scrollSpeed", 1);
  // Thirty steps lead from 1 to 4, so the last ten push against the top. The check is exact: no
  // rounding error may remain.
  for (int i = 0; i < 40; ++i) entry->right();
  EXPECT_EQ(SaveValue::number("scrollSpeed"), 4) << "repeated steps never pass the top";
}

TEST_F(OptionEntriesTest, SafeFramesMoveTheTimingWindowsAndStopAtTheirEnds) {
  auto entry = rt::make<Judgement>("");
  EXPECT_TRUE(entry->getAccept());
  EXPECT_TRUE(entry->press());
  struct Row {
    int frames;
    const char* value;
  } rows[] = {
      {1, "Safe Frames: 1 - SIK: 4ms GD: 9ms BD: 13ms SHT: 15ms TOTAL: 16ms"},
      {10, "Safe Frames: 10 - SIK: 45ms GD: 90ms BD: 135ms SHT: 155ms TOTAL: 166ms"},
      {20, "Safe Frames: 20 - SIK: 90ms GD: 181ms BD: 271ms SHT: 311ms TOTAL: 333ms"},
  };
  for (const Row& row : rows) {
    data().set("frames", row.frames);
    // Carries the stored frame count over to the Conductor before the entry is asked for its line.
    Conductor::recalculateTimings();
    EXPECT_EQ(entry->getValue(), row.value);
  }
  data().set("frames", 1);
  Conductor::recalculateTimings();
  EXPECT_FALSE(entry->left()) << "at the bottom nothing changes";
  EXPECT_EQ(Conductor::safeFrames, 1);
  // The test does not recalculate after this, so the entry itself must update the key, the
  // Conductor's frames and the offset: two frames are 33.3 ms, cut to 33.
  EXPECT_TRUE(entry->right());
  EXPECT_EQ(Conductor::safeFrames, 2);
  EXPECT_EQ(text("frames"), "2");
  EXPECT_EQ(Conductor::safeZoneOffset, 33);
  data().set("frames", 20);
  Conductor::recalculateTimings();
  EXPECT_FALSE(entry->right());
  EXPECT_EQ(text("frames"), "20");
  EXPECT_TRUE(entry->left());
  EXPECT_EQ(text("frames"), "19");
}

TEST_F(OptionEntriesTest, FrameRateCapStaysInTheRangeStartUpKeeps) {
  auto entry = rt::make<FPSCapOption>("");
  EXPECT_TRUE(entry->getAccept());
  EXPECT_EQ(entry->getDisplay(), "FPS Cap");
  EXPECT_FALSE(entry->press());
  struct Row {
    double stored;
    bool right;
    const char* after;
  } rows[] = {
      {120, true, "130"}, {120, false, "110"},  {300, false, "290"}, {300, true, "290"},
      {290, true, "290"}, {285, true, "290"},   {70, false, "60"},   {60, false, "144"},  // below: refresh rate
      {30, false, "144"}, {30, true, "60"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.stored << (row.right ? " right" : " left"));
    data().set("fpsCap", row.stored);
    EXPECT_TRUE(row.right ? entry->right() : entry->left());
    EXPECT_EQ(text("fpsCap"), row.after);
    data().set("fpsCap", SaveValue::number("fpsCap"));
    // Runs the start-up pass over the cap just set; a range there that differed from the entry's
    // would change the value and fail the next check.
    VestoEngineData::initSave();
    EXPECT_EQ(text("fpsCap"), row.after) << "start-up keeps every cap the entry sets";
  }
  FPSCapOption::refreshRate = [] { return 500; };
  data().set("fpsCap", 60);
  entry->left();
  EXPECT_EQ(text("fpsCap"), "290") << "a refresh rate beyond the range is brought into it";

  // The rate is looked up on each call, so swapping the function affects the existing entry. The
  // cap is still 290 here and gets no refresh-rate note; at 60 it matches the rate and does.
  FPSCapOption::refreshRate = [] { return 60; };
  EXPECT_EQ(entry->getValue(), "Current FPS Cap: 290");
  data().set("fpsCap", 60);
  EXPECT_EQ(entry->getValue(), "Current FPS Cap: 60Hz (Refresh Rate)");
}

TEST_F(OptionEntriesTest, CategoriesKeepTheirEntriesInOrder) {
  auto first = rt::make<GhostTapOption>("");
  auto second = rt::make<DownscrollOption>("");
  auto category = rt::make<OptionCategory>("Gameplay", OptionCategory::Options{first});
  EXPECT_EQ(category->getName(), "Gameplay");
  category->addOption(second);
  category->addOption(first);
  // The list is first, second, first at this point. Only the earliest match goes, which leaves
  // second, first.
  category->removeOption(first);
  ASSERT_EQ(category->getOptions().size(), 2u);
  EXPECT_EQ(category->getOptions()[0].get(), second.get());
  EXPECT_EQ(category->getOptions()[1].get(), first.get());
  // Entries are matched by identity: this one has the same type and text as a listed entry, yet
  // nothing is removed.
  category->removeOption(rt::make<GhostTapOption>(""));  // not listed: nothing happens
  EXPECT_EQ(category->getOptions().size(), 2u);
}

TEST_F(OptionEntriesTest, OffsetPracticeStartsTheFirstSongOrStaysWithoutItsChart) {
  // This test needs a game of its own, because starting the song asks the game for a new state.
  auto game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
  PlayState::initStatics();
  auto entry = rt::make<OffsetMenu>("");
  EXPECT_EQ(entry->getDisplay(), "Time your offset");
  // press() returns false whether or not the song starts, so the outcome is read from the
  // requested state and PlayState's statics.
  EXPECT_FALSE(entry->press());
  EXPECT_EQ(game->_requestedState, nullptr) << "no chart: no play";
  EXPECT_FALSE(PlayState::offsetTesting);

  // The chart's name has no difficulty suffix, and it is written and registered only now, so the
  // same entry meets both cases.
  store.write("assets/data/wobbet/wobbet.json", R"({"song":{"song":"Wobbet","notes":[],"bpm":100,"speed":1}})");
  registerTestLibrary("default", {{"assets/data/wobbet/wobbet.json", host::AssetType::TEXT}}, store.path().string());
  EXPECT_FALSE(entry->press());
  EXPECT_NE(dynamic_cast<PlayState*>(game->_requestedState.get()), nullptr);
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song, "Wobbet");
  EXPECT_TRUE(PlayState::offsetTesting);
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyWeek, 0);
  // These statics outlive the local game, so the loaded song and the offset flag are cleared for
  // the tests that follow.
  PlayState::initStatics();
}

}  // namespace
}  // namespace beatwick::test

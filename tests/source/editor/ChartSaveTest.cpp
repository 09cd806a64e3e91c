// A chart edited in the editor, saved through the file-save dialog (here the
// command-line helper, a stand-in that names a scratch file), read back by
// the chart loader and by the editor, then played in bot play to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "brindlekit/util/BkSave.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "tests/host/ScopedEnv.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using hosttest::ScopedEnv;

class ChartSaveTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    savedFreeplay = PlayScreens::freeplayMenu;
    PlayScreens::freeplayMenu = [this] { return rt::Ref<brindlekit::BkState>(menu = rt::make<brindlekit::BkState>()); };
  }
  void TearDown() override {
    PlayScreens::freeplayMenu = savedFreeplay;
    menu = nullptr;
    EditorTest::TearDown();
  }
  // A "zenity" on PATH that answers every save dialog with `chosen`.
  std::string helperChoosing(const std::string& chosen) {
    scratch.write("bin/zenity", "#!/bin/sh\necho '" + chosen + "'\n");
    chmod(scratch.file("bin/zenity").c_str(), 0755);
    return scratch.file("bin");
  }
  // Frames until the save dialog has reported (its helper runs beside the game).
  void awaitSave(ChartingState& charting) {
    for (int i = 0; i < 2000 && charting._file; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static std::string sectionJson(const Section& section) { return rt::Json::stringify(section.toRecord()); }

  hosttest::TempDir scratch;
  rt::Ref<brindlekit::BkState> menu;
  decltype(PlayScreens::freeplayMenu) savedFreeplay;
};

TEST_F(ChartSaveTest, ASavedChartLoadsBackTheSameAndPlaysToItsEndInBotPlay) {
  auto chart = makeChart("Test", 100, {{}, {}});
  chart->otherFields = rt::make<rt::AnonObject>();
  chart->otherFields->set("comment", rt::Dynamic("kept by every editor"));
  ChartingState& charting = open(chart);
  clickCell(0, 4);
  clickCell(6, 8);
  tap(SDLK_e);  // a one-step sustain on the note added last

  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
  ScopedEnv path("PATH", helperChoosing(scratch.file("saved chart.json")));
  clickButton("Song", "Save");
  awaitSave(charting);
  ASSERT_FALSE(charting._file) << "the dialog reported";
  const std::string text = scratch.read("saved chart.json");
  EXPECT_EQ(text, charting._song->toJson());

  auto loaded = Song::parseJSONshit(text);
  ASSERT_EQ(loaded->notes.size(), 3u);
  ASSERT_TRUE(loaded->otherFields);
  EXPECT_EQ(loaded->otherFields->get("comment").toString(), "kept by every editor");
  ASSERT_EQ(loaded->notes[0].sectionNotes.size(), 2u);
  EXPECT_EQ(loaded->notes[0].sectionNotes[1].sustainLength, 150);

  std::vector<std::string> written;
  for (const Section& section : loaded->notes) written.push_back(sectionJson(section));
  ChartingState& reopened = open(loaded);
  ASSERT_EQ(reopened._song->notes.size(), 4u) << "the reopened editor appends its empty section";
  for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(sectionJson(reopened._song->notes[i]), written[i]) << i;
  EXPECT_EQ(reopened._song->otherFields->get("comment").toString(), "kept by every editor");

  BkG::save->data->set("botplay", rt::Dynamic(true));
  tap(SDLK_RETURN);
  frames(2);
  rt::Ref<PlayState> play(dynamic_cast<PlayState*>(game->_state.get()));
  ASSERT_TRUE(play) << "Enter leads to play";
  EXPECT_EQ(PlayState::SONG, reopened._song);
  for (int i = 0; i < 6000 && game->_state == play; ++i) frame();
  EXPECT_EQ(game->_state, menu) << "the song played to its end";
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_GT(play->songScore, 0) << "the bot hit the player's note";
}

// Save writes only what opens again: a song name holding the raw bytes of a
// lone surrogate (what an older reader made of "\ude00") is written as text
// that reads, and a chart the reader would refuse is not written at all.
TEST_F(ChartSaveTest, SaveWritesOnlyChartsThatOpenAgain) {
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
  ScopedEnv path("PATH", helperChoosing(scratch.file("chart.json")));
  const auto message = [](ChartingState& charting) {
    return charting.messageText->visible ? charting.messageText->text : std::string();
  };

  ChartingState& named = open(makeChart("w\xED\xB8\x80x", 100, {{{0, 1}}}));
  clickButton("Song", "Save");
  awaitSave(named);
  const std::string text = scratch.read("chart.json");
  auto reopened = Song::parseJSONshit(text);
  EXPECT_EQ(reopened->song, "w\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdx");
  ASSERT_FALSE(reopened->notes.empty());
  EXPECT_EQ(reopened->notes[0].sectionNotes.size(), 1u);

  std::remove(scratch.file("chart.json").c_str());
  // A field kept from the chart it was read from (or set by hand), nested
  // deeper than the reader follows: the writer can write it, the reader refuses it.
  ChartingState& deep = open(makeChart("Test", 100, {{{0, 1}}}));
  rt::Dynamic nested(rt::make<rt::DynamicArray>());
  for (size_t i = 0; i < rt::Json::kMaxDepth; ++i) {
    nested = rt::Dynamic(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{nested}));
  }
  deep._song->otherFields = rt::make<rt::AnonObject>();
  deep._song->otherFields->set("deep", nested);
  clickButton("Song", "Save");
  EXPECT_FALSE(deep._file) << "no dialog was opened";
  EXPECT_EQ(message(deep).rfind("Not saved: the chart could not be opened again", 0), 0u) << message(deep);
  EXPECT_NE(message(deep).find("Nesting deeper than 512 levels"), std::string::npos) << message(deep);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("chart.json")));
}

}  // namespace
}  // namespace beatwick::test

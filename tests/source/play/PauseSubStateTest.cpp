// The pause menu over a stand-in play: its texts and quiet music, moving
// with wrap, the offset change that renames the song's marker file (and
// counts only when that worked), the reduced menu after it, the three
// choices, and pausing again without the sound list growing.
#include <gtest/gtest.h>

#include <filesystem>

#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PauseSubState.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/song/SongOffsetFile.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/ScreenTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;
namespace fs = std::filesystem;

class PauseSubStateTest : public ScreenTest {
 protected:
  // Each test starts with the menu already open over the play and updated once. The PlayState and
  // SongOffsetFile members set here are static, so they would carry over from one test to the
  // next.
  void SetUp() override {
    ScreenTest::SetUp();
    PlayState::SONG = rt::make<Song>("Wobbet", std::vector<Section>{});
    PlayState::storyDifficulty = 2;
    SongOffsetFile::root = store.path().string();
    // The song is named "Wobbet" but its folder is lower case. This empty file carries its value
    // in its name, and an offset change needs it there to rename.
    store.write("assets/data/wobbet/0.offset", "");
    play = rt::make<brindlekit::BkState>();
    menu = rt::make<PauseSubState>(0, 0);
    play->openSubState(menu);
    step({});
  }
  void TearDown() override {
    // The play is destroyed while the store and the root path set for it still stand; the base
    // class is torn down last.
    play->destroy();
    SongOffsetFile::root.clear();
    ScreenTest::TearDown();
  }
  // One call is a complete tap: the keys go down before the play's update and come up after it, so
  // calling it twice with LEFT makes two changes, not one long hold. The step counter advances
  // after each keyboard update, which puts press and release on different counts.
  void step(const std::vector<int>& keys, double elapsed = 1.0 / 120) {
    auto& keyboard = brindlekit::BkG::keys;
    for (int key : keys) keyboard->getKey(key)->press();
    keyboard->update();
    ++game->steps;
    play->tryUpdate(elapsed);
    for (int key : keys) keyboard->getKey(key)->release();
    keyboard->update();
    ++game->steps;
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> texts;
    for (int i = 0; i < menu->grpMenuShit->length; ++i) texts.push_back(menu->grpMenuShit->at(i)->text);
    return texts;
  }
  // Takes the whole file name, such as "-1.offset".
  bool marker(const std::string& name) const { return fs::exists(store.path() / "assets/data/wobbet" / name); }

  rt::Ref<brindlekit::BkState> play;
  // Replaced whenever a test pauses again, so it refers to the latest menu.
  rt::Ref<PauseSubState> menu;
};

TEST_F(PauseSubStateTest, OpensWithTheSongTheMenuAndSilentMusic) {
  EXPECT_EQ(entries(), (std::vector<std::string>{"Resume", "Restart Song", "Exit to menu"}));
  EXPECT_EQ(menu->perSongOffset->text,
            "Additive Offset (Left, Right): 0 - Description - Adds value to global offset, per song.");
  ASSERT_TRUE(menu->pauseMusic);
  // Not exactly zero: the update in SetUp has already faded the music in by about 0.01 / 120, or
  // 0.00008.
  EXPECT_LT(menu->pauseMusic->get_volume(), 0.001);
  // A single ten-second frame covers the fade: 10 * 0.01 = 0.1.
  step({}, 10);
  EXPECT_NEAR(menu->pauseMusic->get_volume(), 0.1, 0.01) << "0.01 a second";
}

TEST_F(PauseSubStateTest, SelectionWrapsAndAMoveWinsOverAnOffsetChange) {
  step({BkKey::UP});
  EXPECT_EQ(menu->curSelected, 2);
  EXPECT_EQ(menu->grpMenuShit->at(2)->alpha, 1);
  EXPECT_EQ(menu->grpMenuShit->at(0)->alpha, 0.6);
  step({BkKey::DOWN});
  EXPECT_EQ(menu->curSelected, 0);
  // Both keys fall in the same frame. The selection wraps from 0 to 2, while the offset and its
  // marker stay as they were.
  step({BkKey::UP, BkKey::LEFT});
  EXPECT_EQ(menu->curSelected, 2);
  EXPECT_EQ(PlayState::songOffset, 0);
  EXPECT_TRUE(marker("0.offset"));
}

TEST_F(PauseSubStateTest, TheOffsetMovesItsMarkerAndTheMenuDropsResumeOnce) {
  step({BkKey::DOWN});  // "Restart Song", index 1
  step({BkKey::LEFT});
  EXPECT_EQ(PlayState::songOffset, -1);
  EXPECT_TRUE(marker("-1.offset"));
  EXPECT_FALSE(marker("0.offset"));
  EXPECT_EQ(menu->perSongOffset->text,
            "Additive Offset (Left, Right): -1 - Description - Adds value to global offset, per song.");
  EXPECT_EQ(entries(), (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  // Index 1 was "Restart Song" in the list of three and is "Exit to menu" in the list of two.
  EXPECT_EQ(menu->curSelected, 1) << "the index is kept: it now selects the next entry";
  step({BkKey::LEFT});
  EXPECT_TRUE(marker("-2.offset"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  // Three taps take the offset from -2 through -1 and 0 to 1, so the marker also passes back
  // through a name it had before.
  step({BkKey::RIGHT});
  step({BkKey::RIGHT});
  step({BkKey::RIGHT});
  EXPECT_EQ(PlayState::songOffset, 1);
  EXPECT_TRUE(marker("1.offset"));
  // Counts every entry in the folder, so a marker left behind by any of the renames would show.
  const auto markers = std::distance(fs::directory_iterator(store.path() / "assets/data/wobbet"), fs::directory_iterator());
  EXPECT_EQ(markers, 1) << "one marker, moved each time";
}

TEST_F(PauseSubStateTest, AnOffsetThatCannotBeStoredChangesNothing) {
  // With the folder gone there is no marker to rename, so the change fails before the offset, the
  // list or the flag is touched.
  fs::remove_all(store.path() / "assets/data/wobbet");
  step({BkKey::LEFT});
  EXPECT_EQ(PlayState::songOffset, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Resume", "Restart Song", "Exit to menu"}));
  EXPECT_FALSE(menu->offsetChanged);
}

TEST_F(PauseSubStateTest, ResumeClosesTheMenu) {
  // "Resume" is at index 0, where the selection starts, so ENTER alone picks it.
  step({BkKey::ENTER});
  step({});  // the close takes effect in the play's next update
  EXPECT_EQ(play->subState, nullptr);
  EXPECT_EQ(game->_requestedState, nullptr);
}

TEST_F(PauseSubStateTest, PausingAgainPlaysTheQuietMusicFromTheSameSoundListMember) {
  ASSERT_TRUE(brindlekit::BkG::sound);
  // Counted while the first menu is open, so its music is already in the list and the later pauses
  // have to reuse that member.
  const int32_t members = brindlekit::BkG::sound->list->length;
  for (int pause = 0; pause < 5; ++pause) {
    step({BkKey::ENTER});
    step({});
    ASSERT_EQ(play->subState, nullptr);
    menu = rt::make<PauseSubState>(0, 0);
    play->openSubState(menu);
    step({});
    ASSERT_TRUE(menu->pauseMusic);
    EXPECT_TRUE(menu->pauseMusic->exists);
  }
  EXPECT_EQ(brindlekit::BkG::sound->list->length, members);
}

TEST_F(PauseSubStateTest, ExitDuringAReplayGivesThePlayerTheirSettingsBack) {
  VestoEngineData::data().set("scrollSpeed", 2.5);
  // Stands for the settings kept aside before a replay. They differ from the live ones set below
  // (speed 2.5 against 1.7, botplay off against on), so the checks fail unless they are really
  // restored.
  PlayState::playerOwnSettings = std::array<rt::Dynamic, 3>{false, 2.5, false};
  VestoEngineData::data().set("botplay", true);  // the replay's
  VestoEngineData::data().set("scrollSpeed", 1.7);
  PlayState::loadRep = true;
  // UP from index 0 wraps to "Exit to menu", the last entry.
  step({BkKey::UP});
  step({BkKey::ENTER});
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_FALSE(SaveValue::isTrue("botplay"));
  EXPECT_EQ(SaveValue::number("scrollSpeed"), 2.5);
  // The new state is only requested here, because step updates the play and not the game that
  // would switch to it.
  EXPECT_NE(dynamic_cast<MainMenuState*>(game->_requestedState.get()), nullptr);
}

}  // namespace
}  // namespace beatwick::test

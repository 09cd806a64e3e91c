// The story menu and its sprites: week titles gliding and flashing, the
// menu characters' settings, locked weeks, the week hand-over on ACCEPT at
// each difficulty, repeated ACCEPT and BACK after ACCEPT, and the week score.
#include <gtest/gtest.h>

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/TraceFunction.h"
#include "source/menus/MenuCharacter.h"
#include "source/menus/MenuItem.h"
#include "source/menus/StoryMenuState.h"
#include "tests/source/menus/MenuTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

// All three difficulties are given this same text, so the song name cannot tell which chart was
// opened. The selection test looks at the traced path for that.
constexpr const char* kWeekChart = R"({"song":{"song":"Dellow-Parrit","notes":[],"bpm":150}})";

// Builds the smallest library the story menu can run on: both atlases, with one entry for each
// animation name the sprites look up, and a chart for each difficulty. A test that needs something
// to be absent takes this list and erases from it.
std::vector<TextFile> storyAssets() {
  std::vector<TextFile> files = atlasFiles(MenuCharacter::ATLAS, {"ZOV idle dance white", "ZOV HEY!!",
                                                                  "DUV Dancing Beat WHITE", "Pello BLACK LINES",
                                                                  "Tolp idle dance BLACK LINE"});
  for (const TextFile& f : atlasFiles(StoryMenuState::UI_ATLAS, {"lock", "arrow left", "arrow push left",
                                                                 "arrow right", "arrow push right", "EASY",
                                                                 "NORMAL", "HARD"})) {
    files.push_back(f);
  }
  // The normal chart has no suffix, so only its id contains "dellow-parrit.json". The
  // missing-chart test relies on this to remove that one and keep easy and hard.
  for (const char* suffix : {"-easy", "", "-hard"}) {
    files.push_back({std::string("assets/data/dellow-parrit/dellow-parrit") + suffix + ".json", kWeekChart});
  }
  return files;
}

// Runs the sprites under a bare state that only supplies the atlases. The tests build each sprite,
// call update on it by hand and destroy it, so no menu code moves it in between.
class StorySpritesTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    start(rt::make<brindlekit::BkState>(), storyAssets());
  }
};

TEST_F(StorySpritesTest, WeekTitlesGlideToTheirSlots) {
  struct Case {
    double targetY;
    double cap;
    double settle;
    double firstStep;  // share of the way covered by one update
  };
  // A title settles at 480 + 120 * targetY, so -1 gives 360 and 2 gives 720. The share per update
  // comes from the saved frame cap and not from the elapsed time: every row passes 1/120 s, yet
  // the cap of 60 expects 0.17, twice the 0.085 of 120.
  for (const Case& c : {Case{0, 120, 480, 0.085}, Case{-1, 120, 360, 0.085}, Case{2, 60, 720, 0.17}}) {
    SCOPED_TRACE(c.targetY);
    BkG::save->data->set("fpsCap", c.cap);
    auto item = rt::make<MenuItem>(0, 100, 0);
    item->targetY = c.targetY;
    item->update(1.0 / 120);
    // For the first row this is 100 + 380 * 0.085 = 132.3.
    EXPECT_NEAR(item->y, 100 + (c.settle - 100) * c.firstStep, 1e-9);
    EXPECT_EQ(item->week->y, item->y);
    // Each update covers a fixed share of what is left, so the distance only shrinks towards zero.
    // 600 updates bring it far below the tolerance.
    for (int i = 0; i < 600; ++i) item->update(1.0 / 120);
    EXPECT_NEAR(item->y, c.settle, 1e-6);
    item->destroy();
  }
}

TEST_F(StorySpritesTest, ChosenWeekFlashes) {
  for (bool flashing : {true, false}) {
    SCOPED_TRACE(flashing);
    BkG::save->data->set("flashing", flashing);
    auto item = rt::make<MenuItem>(0, 0, 0);
    EXPECT_EQ(item->fakeFramerate, 12);
    // Without startFlashing the title has to stay white however many updates pass.
    for (int i = 0; i < 30; ++i) item->update(1.0 / 120);
    EXPECT_EQ(item->week->color & 0xFFFFFF, 0xFFFFFFu);
    item->startFlashing();
    std::vector<bool> cyan;
    for (int i = 0; i < 24; ++i) {
      item->update(1.0 / 120);
      // The mask drops the alpha byte, so only the red, green and blue parts are compared.
      cyan.push_back((item->week->color & 0xFFFFFF) == (MenuItem::FLASH_COLOR & 0xFFFFFF));
    }
    // flashingInt runs 1..24: cyan while it is 6 to 11 modulo 12.
    std::vector<bool> expected;
    // With flashing on, updates 6 to 11 and 18 to 23 are cyan, and 12 and 24 are white again. With
    // the option off, the title turns cyan at update 6 and stays so, without blinking.
    for (int n = 1; n <= 24; ++n) expected.push_back(flashing ? n % 12 >= 6 : n >= 6);
    EXPECT_EQ(cyan, expected);
    item->destroy();
  }
}

TEST_F(StorySpritesTest, MenuCharacterSettings) {
  auto left = rt::make<MenuCharacter>(0, 100, 0.5, false);
  auto right = rt::make<MenuCharacter>(850, 100, 0.5, true);
  const double builtWidth = right->width;
  EXPECT_EQ(builtWidth, 32);  // 64 pixels at scale 0.5

  struct Case {
    const char* id;
    bool visible;
    double offsetX, offsetY;
    double drawnWidth;  // of `right`, built at 32
    bool rightMirrored;
    bool leftMirrored;
  };
  // The rows run in order on the same two sprites, and each starts from what the row before left.
  // That is why the hidden rows repeat pello's offset, width and mirroring, and why the last row
  // checks that a hidden character comes back.
  const Case cases[] = {
      {"duv", true, 50, 80, 48, false, true},
      {"duv", true, 50, 80, 48, false, true},  // again: the same size
      {"zov", true, 0, -20, 32, false, true},
      {"pello", true, -15, 130, 32, true, false},
      {"", false, -15, 130, 32, true, false},   // hidden, nothing else changes
      {"nobody", false, -15, 130, 32, true, false},  // unknown: hidden too
      {"zov", true, 0, -20, 32, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    right->setCharacter(c.id);
    left->setCharacter(c.id);
    EXPECT_EQ(right->visible, c.visible);
    EXPECT_EQ(right->offset->x(), c.offsetX);
    EXPECT_EQ(right->offset->y(), c.offsetY);
    // Width is worked out from the scale and the 64-pixel frame. For duv, 48 means a scale of
    // 0.75, which is 1.5 times the built 0.5. The repeated duv row would give 72 if the factor
    // were applied to the current scale instead of the built one.
    EXPECT_NEAR(right->scale->x() * 64, c.drawnWidth, 1e-9);
    EXPECT_EQ(right->flipX, c.rightMirrored);
    EXPECT_EQ(left->flipX, c.leftMirrored);
  }
  // The confirm animation plays once; the idles loop.
  right->animation->play(std::string_view("zovConfirm"));
  // 30 updates of 1/24 s run the animation for 1.25 s. The last table row left zov in place, so
  // its confirm animation is the one played.
  for (int i = 0; i < 30; ++i) right->update(1.0 / 24);
  EXPECT_TRUE(right->animation->get_curAnim()->finished);
  EXPECT_TRUE(right->animation->getByName("zov")->looped);
  left->destroy();
  right->destroy();
}

class StoryMenuStateTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // An empty state stands in for the play screen, so the tests can see the menu being left
    // without starting a song.
    PlayLaunch::playScreen = [] { return rt::make<brindlekit::BkState>(); };
  }
  rt::Ref<StoryMenuState> enter(std::vector<TextFile> files = storyAssets()) {
    auto menu = rt::make<StoryMenuState>();
    start(menu, files);
    return menu;
  }
};

TEST_F(StoryMenuStateTest, LockTable) {
  struct Case {
    const char* name;
    std::vector<bool> unlocked;
    bool locked;
  };
  const Case cases[] = {
      {"open", {true, true, true}, false},
      {"flag false", {false, true}, true},
      {"index past the end", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags have to be set before the menu is entered, because the locks are counted straight
    // after it is built. An empty list has no flag for week 0, and that counts as locked.
    StoryMenuState::weekUnlocked = c.unlocked;
    // The choice is static. Without this reset, the song chosen in the open case would still be
    // there when the locked cases expect none.
    PlayLaunch::current = PlayChoice{};
    auto menu = enter();
    EXPECT_EQ(menu->grpLocks->length, c.locked ? 1 : 0);
    if (c.locked) {
      auto* lock = menu->grpLocks->at(0);
      MenuItem* week = menu->grpWeekText->at(0);
      EXPECT_EQ(lock->ID, 0);
      EXPECT_EQ(lock->x, week->x + week->get_width() + 10);
      // The lock takes its title's place before the title moves in the update.
      const double titleY = week->y;
      step();
      EXPECT_EQ(lock->y, titleY);
    }
    step();
    EXPECT_EQ(menu->difficultySelectors->visible, !c.locked);
    traces.clear();
    tap(BkKey::ENTER);
    EXPECT_EQ(menu->selectedWeek, !c.locked);
    EXPECT_EQ(PlayLaunch::current.song != nullptr, !c.locked);
    EXPECT_EQ(tracedCount("confirmMenu"), c.locked ? 0 : 1);
    // A locked week's title is dimmed once the selection has moved.
    tap(BkKey::DOWN);
    // There is only one week, so DOWN comes back to week 0 and works out its alpha again. A locked
    // title gets 0.6 even while it is the selected one.
    EXPECT_EQ(menu->grpWeekText->at(0)->alpha, c.locked ? 0.6 : 1);
  }
}

TEST_F(StoryMenuStateTest, SelectionTable) {
  struct Case {
    std::vector<int32_t> keys;
    int32_t difficulty;
  };
  // Each menu starts at difficulty 1, and the choice wraps within 0 to 2: LEFT twice goes 1, 0, 2,
  // and RIGHT twice goes 1, 2, 0.
  const Case cases[] = {
      {{}, 1},
      {{BkKey::LEFT}, 0},
      {{BkKey::LEFT, BkKey::LEFT}, 2},
      {{BkKey::RIGHT}, 2},
      {{BkKey::RIGHT, BkKey::RIGHT}, 0},
      {{BkKey::UP, BkKey::DOWN, BkKey::RIGHT}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    PlayLaunch::current = PlayChoice{};
    // Cleared for each case so that the "week0" checked at the end was set by this case's own
    // launch and not left by the one before.
    Paths::currentLevel.reset();
    auto menu = enter();
    for (int32_t key : c.keys) tap(key);
    // One week only: moving keeps week 0 and its targets.
    EXPECT_EQ(menu->curWeek, 0);
    EXPECT_EQ(menu->grpWeekText->at(0)->targetY, 0);
    EXPECT_EQ(menu->curDifficulty, c.difficulty);
    traces.clear();
    tap(BkKey::ENTER);
    const PlayChoice& chosen = PlayLaunch::current;
    ASSERT_NE(chosen.song, nullptr);
    EXPECT_EQ(chosen.song->song, "Dellow-Parrit");
    EXPECT_EQ(tracedCount(std::string("loading dellow-parrit/dellow-parrit") +
                          StoryMenuState::difficultySuffix(c.difficulty)), 1);
    EXPECT_TRUE(chosen.isStoryMode);
    EXPECT_EQ(chosen.storyPlaylist, (std::vector<std::string>{"Dellow-Parrit", "MurroWay", "Jibbet-Lomber"}));
    EXPECT_EQ(chosen.storyDifficulty, c.difficulty);
    EXPECT_EQ(chosen.storyWeek, 0);
    EXPECT_EQ(chosen.campaignScore, 0);
    // The switch comes a second later, into week 0's assets.
    seconds(0.9);
    EXPECT_EQ(current(), menu.get());
    seconds(0.2);
    EXPECT_NE(current(), menu.get());
    EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week0"));
  }
}

TEST_F(StoryMenuStateTest, AcceptTwiceAndBackAfterAccept) {
  auto menu = enter();
  tap(BkKey::ENTER);
  tap(BkKey::ENTER);
  EXPECT_EQ(tracedCount("confirmMenu"), 1);
  EXPECT_TRUE(menu->grpWeekText->at(0)->isFlashing);
  EXPECT_EQ(menu->grpWeekCharacters->at(1)->animation->get_curAnim()->name, std::optional<std::string>("zovConfirm"));
  // BACK and the other keys are ignored once a week is chosen.
  tap(BkKey::ESCAPE);
  tap(BkKey::LEFT);
  EXPECT_FALSE(menu->movedBack);
  EXPECT_EQ(menu->curDifficulty, 1);
  EXPECT_EQ(tracedCount("cancelMenu"), 0);
  seconds(1.1);
  EXPECT_NE(current(), menu.get());
  // The play screen is up, not the main menu, so the ignored BACK did not take effect later
  // either.
  EXPECT_EQ(dynamic_cast<MainMenuState*>(current()), nullptr);
}

TEST_F(StoryMenuStateTest, BackReturnsToTheMainMenu) {
  auto menu = enter();
  tap(BkKey::ESCAPE);
  EXPECT_TRUE(menu->movedBack);
  EXPECT_EQ(tracedCount("cancelMenu"), 1);
  EXPECT_NE(dynamic_cast<MainMenuState*>(current()), nullptr);
}

TEST_F(StoryMenuStateTest, MissingChartKeepsTheMenu) {
  std::vector<TextFile> files = storyAssets();
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const TextFile& f) { return f.id.find("dellow-parrit.json") != std::string::npos; }),
              files.end());
  auto menu = enter(files);
  tap(BkKey::ENTER);
  // Both flags must stay false after a failed load. If they were set, the menu would ignore the
  // later ENTER on another difficulty.
  EXPECT_FALSE(menu->selectedWeek);
  EXPECT_FALSE(menu->stopspamming);
  EXPECT_EQ(PlayLaunch::current.song, nullptr);
  EXPECT_EQ(tracedCount("cancelMenu"), 1);
  // Longer than the one-second delay before a switch, so a switch wrongly scheduled by the failed
  // ACCEPT would show here.
  seconds(1.2);
  EXPECT_EQ(current(), menu.get());
  // Another difficulty still plays.
  tap(BkKey::RIGHT);
  tap(BkKey::ENTER);
  EXPECT_TRUE(menu->selectedWeek);
}

TEST_F(StoryMenuStateTest, DifficultyWordDropsIn) {
  auto menu = enter();
  tap(BkKey::LEFT);
  EXPECT_EQ(menu->sprDifficulty->offset->x(), 20);
  EXPECT_EQ(menu->sprDifficulty->animation->get_curAnim()->name, std::optional<std::string>("easy"));
  tap(BkKey::LEFT);
  EXPECT_EQ(menu->sprDifficulty->animation->get_curAnim()->name, std::optional<std::string>("hard"));
  // Two steps into the 0.07 s drop from 15 above the arrow to 15 below.
  EXPECT_GT(menu->sprDifficulty->y, menu->leftArrow->y - 15);
  EXPECT_LT(menu->sprDifficulty->y, menu->leftArrow->y + 15);
  // Past the 0.07 s drop, so the word must now rest exactly at its final place and be fully
  // opaque.
  seconds(0.1);
  EXPECT_EQ(menu->sprDifficulty->y, menu->leftArrow->y + 15);
  EXPECT_EQ(menu->sprDifficulty->alpha, 1);
  // The choice wraps from hard to easy here, and the next RIGHT reaches normal. Each word has its
  // own offset: 20 for easy, 70 for normal.
  tap(BkKey::RIGHT);
  EXPECT_EQ(menu->sprDifficulty->offset->x(), 20);
  tap(BkKey::RIGHT);
  EXPECT_EQ(menu->sprDifficulty->offset->x(), 70);
}

TEST_F(StoryMenuStateTest, WeekScoreEasesToTheSavedScore) {
  EXPECT_EQ(StoryMenuState::easeScore(0, 0), 0);
  std::vector<int32_t> shown;
  // Each step goes halfway and rounds down, as in 175 to 262. From 348 the halfway value is 349,
  // and a score within one of the target is shown as the target. Without that, rounding down would
  // hold it at 349 and this loop would never end.
  for (int32_t score = 0; score != 350;) shown.push_back(score = StoryMenuState::easeScore(score, 350));
  EXPECT_EQ(shown, (std::vector<int32_t>{175, 262, 306, 328, 339, 344, 347, 348, 350}));
  auto menu = enter();
  step();
  EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:0");
  // Saved for difficulty 2 while the menu shows difficulty 1, so the score only appears once RIGHT
  // selects hard and the menu reads it again.
  Highscore::saveWeekScore(0, 350, 2);
  tap(BkKey::RIGHT);
  seconds(0.1);
  EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:350");
  EXPECT_EQ(menu->txtWeekTitle->text, "PELLO'S BRELLING!");
  // The title is aligned by its right edge, so its x depends on the width of the text.
  EXPECT_NEAR(menu->txtWeekTitle->x + menu->txtWeekTitle->get_width(), 1270, 1e-9);
  EXPECT_EQ(menu->txtTracklist->text, "TRACKS\nDELLOW-PARRIT\nMURROWAY\nJIBBET-LOMBER\n\n");
}

}  // namespace
}  // namespace beatwick::test

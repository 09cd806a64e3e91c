// The death screen over a running play: the dead character where the living
// one stood, the loss sound and game-over music of the week's style, the
// camera's glide, retry (once) and the way back to the menus.
#include <gtest/gtest.h>

#include <string>

#include "brindlekit/BkCamera.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "host/Assets.h"
#include "source/play/GameOverSubstate.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

class GameOverTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // As the game installs it at start-up.
    PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<GameOverSubstate>(x, y);
    };
  }
  // Plays a short chart and lets the player die: the screen opens over the play.
  rt::Ref<GameOverSubstate> die() {
    start(makeChart("Wobbet", 150, {{{4000, 0}}}));
    runTo(300);
    play->health = 0;
    step();
    return rt::dynamicCast<GameOverSubstate>(play->subState);
  }
  // The screen alone over an empty state, after a play of a chart with that player character.
  rt::Ref<GameOverSubstate> openAlone(const std::string& player = "zov") {
    auto chart = makeChart("Wobbet", 150, {{{4000, 0}}});
    chart->player1 = player;
    PlayState::SONG = chart;
    if (game->_state) game->_state->destroy();
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
    BkG::sound->destroy(true);
    BkG::cameras->reset();
    auto screen = rt::make<GameOverSubstate>(700, 400);
    game->_state->openSubState(screen);
    step();
    return screen;
  }
  static std::string current(const Character& c) {
    const std::string* name = c.currentAnimName();
    return name ? *name : "<none>";
  }
  // Whether the sound plays the asset `id` (assets share one cached buffer).
  static bool plays(const brindlekit::BkSound* s, const std::string& id) {
    return s && s->get_playing() && s->sound() && s->sound()->buffer() == host::Assets::getAudioBuffer(id, true);
  }
  // How many sounds of the list are playing the asset `id`.
  static int playing(const std::string& id) {
    int count = 0;
    BkG::sound->list->forEach([&](brindlekit::BkSound* s) { count += plays(s, id) ? 1 : 0; });
    return count;
  }
  static bool musicIs(const std::string& id) { return plays(BkG::sound->music.get(), id); }
  void tapKey(int key) {
    press(key);
    step();
    release(key);
    step();
  }
  void stepWhileFalling(GameOverSubstate& screen) {
    for (int i = 0; i < 600 && current(*screen.zov) == "firstDeath"; ++i) step();
  }
};

TEST_F(GameOverTest, TheDeadCharacterAndItsSoundsFollowTheWeeksStyle) {
  struct Case {
    const char* player;
    const char* dead;
    const char* suffix;
  };
  for (const Case& k : {Case{"zov", "zov", ""}, Case{"zov-pixel", "zov-pixel-dead", "-pixel"},
                        Case{"tolp", "zov", ""}}) {
    const std::string suffix = k.suffix;
    auto screen = openAlone(k.player);
    ASSERT_TRUE(screen) << k.player;
    EXPECT_EQ(screen->zov->curCharacter, k.dead) << k.player;
    EXPECT_EQ(screen->stageSuffix, suffix) << k.player;
    EXPECT_FALSE(screen->isEnding);
    EXPECT_EQ(current(*screen->zov), "firstDeath") << k.player;
    EXPECT_EQ(playing(Paths::sound("bwk_loss_sfx" + suffix)), 1) << k.player;
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);

    stepWhileFalling(*screen);
    EXPECT_EQ(current(*screen->zov), "deathLoop") << k.player;
    EXPECT_TRUE(musicIs(Paths::music("gameOver" + suffix))) << k.player;

    tapKey(BkKey::ENTER);
    EXPECT_TRUE(screen->isEnding) << k.player;
    EXPECT_EQ(current(*screen->zov), "deathConfirm") << k.player;
    EXPECT_FALSE(BkG::sound->music->get_playing()) << k.player;
    EXPECT_EQ(playing(Paths::music("gameOverEnd" + suffix)), 1) << k.player;
  }
}

TEST_F(GameOverTest, TheDeadCharacterStandsWhereTheLivingOneWasAndTheCameraGlidesToIt) {
  start(makeChart("Wobbet", 150, {{{4000, 0}}}));
  runTo(300);
  auto living = PlayState::zovrel->getScreenPosition();
  const double x = living->x(), y = living->y();
  living->put();
  play->health = 0;
  step();
  auto screen = rt::dynamicCast<GameOverSubstate>(play->subState);
  ASSERT_TRUE(screen);
  EXPECT_DOUBLE_EQ(screen->zov->x, x);
  EXPECT_DOUBLE_EQ(screen->zov->y, y);
  EXPECT_DOUBLE_EQ(BkG::camera->scroll->x(), 0);
  EXPECT_DOUBLE_EQ(BkG::camera->scroll->y(), 0);
  EXPECT_EQ(BkG::camera->target, nullptr);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_width(), 1);

  while (screen->zov->animation->get_curAnim()->get_curFrame() < 12) {
    EXPECT_EQ(BkG::camera->target, nullptr);
    step();
  }
  step();
  EXPECT_EQ(BkG::camera->target, screen->camFollow);

  // Once the music plays, the clock follows it at 100 beats a minute.
  stepWhileFalling(*screen);
  ASSERT_TRUE(BkG::sound->music->get_playing());
  BkG::sound->music->set_time(1500);
  steps(2);
  EXPECT_NEAR(Conductor::songPosition, 1500, 100);
  EXPECT_EQ(screen->curBeat, 2) << "beats of 600 ms";
}

TEST_F(GameOverTest, RetryStartsOnceAndFadesIntoANewPlayOfTheSameSong) {
  auto screen = openAlone();
  ASSERT_TRUE(screen);
  steps(5);
  tapKey(BkKey::ENTER);  // still falling: the closing animation replaces the fall
  ASSERT_EQ(current(*screen->zov), "deathConfirm");
  steps(12);
  const int32_t frame = screen->zov->animation->get_curAnim()->get_curFrame();
  tapKey(BkKey::ENTER);
  ASSERT_GT(frame, 0);
  EXPECT_GE(screen->zov->animation->get_curAnim()->get_curFrame(), frame) << "a second accept restarts nothing";
  EXPECT_EQ(playing(Paths::music("gameOverEnd")), 1);

  int waited = 0;
  for (; waited < 120 * 4 && !PlayState::instance; ++waited) {
    EXPECT_FALSE(BkG::sound->music && BkG::sound->music->get_playing()) << "the fall never finished, so no music";
    step();
  }
  ASSERT_NE(PlayState::instance, nullptr);
  // 0.7 s before the fade and 2 s of fade, in steps since the first accept (15 steps before the loop).
  EXPECT_GE(waited + 15, 0.7 * 120 + 2 * 120 - 2);
  EXPECT_LE(waited + 15, 0.7 * 120 + 2 * 120 + 4);
  EXPECT_EQ(PlayState::SONG->song, "Wobbet");
}

TEST_F(GameOverTest, BackLeavesForTheMenuOfThePlaysModeAndEndsTheReplay) {
  for (bool story : {false, true}) {
    int freeplay = 0, storyMenu = 0;
    PlayScreens::freeplayMenu = [&] { ++freeplay; return rt::make<brindlekit::BkState>(); };
    PlayScreens::storyMenu = [&] { ++storyMenu; return rt::make<brindlekit::BkState>(); };
    auto screen = openAlone();
    ASSERT_TRUE(screen);
    PlayState::isStoryMode = story;
    PlayState::loadRep = true;
    stepWhileFalling(*screen);
    ASSERT_TRUE(BkG::sound->music->get_playing());
    press(BkKey::ESCAPE);
    step();
    release(BkKey::ESCAPE);
    EXPECT_EQ(freeplay, story ? 0 : 1);
    EXPECT_EQ(storyMenu, story ? 1 : 0);
    EXPECT_FALSE(PlayState::loadRep);
    EXPECT_FALSE(BkG::sound->music->get_playing());
    PlayState::isStoryMode = false;
  }
}

}  // namespace
}  // namespace beatwick::test

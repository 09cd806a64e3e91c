// The play's set-up: member order and cameras, stages and their zoom, the
// HUD for upscroll and downscroll with its labels, the receptors and their
// entrance, and the count-in that starts the song on the beat.
#include <algorithm>
#include <set>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "display/BitmapData.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class PlaySetupTest : public PlayTest {
 protected:
  rt::Ref<Song> chart(const std::string& name = "Wobbet") { return makeChart(name, 100, {{{4000, 4}}}); }
  int32_t indexOf(const brindlekit::BkBasic* object) { return play->indexOf(object); }
};

TEST_F(PlaySetupTest, MembersAreBuiltInDrawingOrderWithTheirCameras) {
  start(chart());
  EXPECT_EQ(PlayState::instance, play.get());
  const std::vector<const brindlekit::BkBasic*> order = {
      PlayState::duv.get(),  PlayState::tolp.get(),  PlayState::zovrel.get(), PlayState::strumLineNotes.get(),
      play->notes.get(),     play->camFollow.get(),  play->healthBarBG.get(), play->healthBar.get(),
      play->vestoEngineWatermark.get(), play->iconP1.get(), play->iconP2.get(), play->scoreTxt.get()};
  int32_t previous = -1;
  for (const auto* member : order) {
    const int32_t index = indexOf(member);
    EXPECT_GT(index, previous) << "members keep the drawing order (the score line over the icons)";
    previous = index;
  }
  EXPECT_EQ(indexOf(play->replayTxt.get()), -1) << "REPLAY only in replay mode";
  EXPECT_EQ(indexOf(play->botPlayState.get()), -1) << "BOTPLAY only in bot play";
  EXPECT_LT(indexOf(PlayState::duv.get()), indexOf(PlayState::strumLineNotes.get()));

  const auto& cameras = brindlekit::BkG::cameras->list;
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0], play->camGame);
  EXPECT_EQ(cameras[1], play->camHUD);
  EXPECT_EQ(play->camHUD->bgColor >> 24, 0u) << "the HUD camera is see-through";
  EXPECT_EQ(brindlekit::BkG::camera, play->camGame);
  for (brindlekit::BkBasic* hudMember :
       std::vector<brindlekit::BkBasic*>{PlayState::strumLineNotes.get(), play->notes.get(), play->healthBar.get(),
                                         play->healthBarBG.get(), play->iconP1.get(), play->iconP2.get(),
                                         play->scoreTxt.get(), play->vestoEngineWatermark.get()}) {
    auto list = hudMember->get_cameras();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0], play->camHUD);
  }
  EXPECT_TRUE(play->persistentUpdate);
  EXPECT_TRUE(play->persistentDraw);
  EXPECT_TRUE(play->startingSong);
  EXPECT_EQ(PlayState::curStage, "stage");
}

TEST_F(PlaySetupTest, StageTable) {
  struct Row {
    std::optional<std::string> stage;
    std::string curStage;
    double zoom;
    size_t props;
  };
  const std::vector<Row> rows = {{"brelling", "brelling", 0.78, 5}, {"stage", "stage", 0.9, 3},
                                 {"week3stage", "stage", 0.9, 3},   {std::nullopt, "stage", 0.9, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stage.value_or("(none)"));
    auto song = chart();
    song->stage = row.stage;
    start(song);
    EXPECT_EQ(PlayState::curStage, row.curStage);
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, row.zoom);
    EXPECT_DOUBLE_EQ(brindlekit::BkG::camera->zoom, row.zoom);
    EXPECT_EQ(static_cast<size_t>(indexOf(PlayState::duv.get())), row.props) << "props come before the singers";
    EXPECT_EQ(play->varno != nullptr, row.curStage == "brelling");
    if (play->varno) { EXPECT_EQ(*play->varno->animation->get_curAnim()->name, "peak"); }
  }
}

TEST_F(PlaySetupTest, HudPositionTable) {
  struct Row {
    bool downscroll, botplay, accuracyDisplay;
    double healthY, watermarkY, scoreX, labelY;
  };
  // The health-bar picture is 608 wide: centred, its x is 336.
  const std::vector<Row> rows = {
      {false, false, true, 648, 698, 405, 548},
      {true, false, true, 50, 693, 405, 150},
      {false, false, false, 648, 698, 640, 548},
      {false, true, false, 648, 698, 620, 548},
      {true, true, true, 50, 693, 620, 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.downscroll << row.botplay << row.accuracyDisplay);
    setting("downscroll", rt::Dynamic(row.downscroll));
    setting("botplay", rt::Dynamic(row.botplay));
    setting("accuracyDisplay", rt::Dynamic(row.accuracyDisplay));
    start(chart());
    EXPECT_DOUBLE_EQ(play->healthBarBG->y, row.healthY);
    EXPECT_DOUBLE_EQ(play->healthBarBG->x, (1280 - play->healthBarBG->width) / 2);
    EXPECT_DOUBLE_EQ(play->healthBar->y, row.healthY + 4);
    EXPECT_DOUBLE_EQ(play->vestoEngineWatermark->y, row.watermarkY);
    EXPECT_DOUBLE_EQ(play->scoreTxt->x, row.accuracyDisplay || row.botplay
                                            ? row.scoreX
                                            : play->healthBarBG->x + play->healthBarBG->width / 2);
    EXPECT_DOUBLE_EQ(play->botPlayState->y, row.labelY);
    EXPECT_EQ(play->indexOf(play->botPlayState.get()) >= 0, row.botplay);
    EXPECT_DOUBLE_EQ(play->iconP1->y, play->healthBar->y - play->iconP1->height / 2);
    EXPECT_EQ(play->strumLine->y, row.downscroll ? 555 : 50);
  }
  EXPECT_EQ(play->vestoEngineWatermark->text, "Wobbet Normal - VE 1.5.2");
}

TEST_F(PlaySetupTest, SongPositionBarForDownscroll) {
  setting("songPosition", rt::Dynamic(true));
  setting("downscroll", rt::Dynamic(true));
  start(chart());
  ASSERT_TRUE(PlayState::songPosBG);
  EXPECT_DOUBLE_EQ(PlayState::songPosBG->y, 720 * 0.9 + 45);
  EXPECT_DOUBLE_EQ(play->songName->y, PlayState::songPosBG->y - 3);
  EXPECT_GE(play->indexOf(PlayState::songPosBar.get()), 0);
}

TEST_F(PlaySetupTest, ReceptorsStandAtTheirLanesAndEnterStaggered) {
  start(chart());
  ASSERT_EQ(PlayState::strumLineNotes->length, 8);
  ASSERT_EQ(PlayState::cpuStrums->length, 4);
  ASSERT_EQ(PlayState::playerStrums->length, 4);
  const double lefts[] = {50, 162, 274, 386, 690, 802, 914, 1026};
  for (int i = 0; i < 8; ++i) {
    auto* receptor = PlayState::strumLineNotes->at(i);
    EXPECT_DOUBLE_EQ(receptor->x, lefts[i]) << i;
    EXPECT_EQ(receptor->ID, i % 4);
    EXPECT_DOUBLE_EQ(receptor->y, 40) << "10 above the strum line";
    EXPECT_DOUBLE_EQ(receptor->alpha, 0);
    EXPECT_EQ(*receptor->animation->get_curAnim()->name, "static");
  }
  EXPECT_EQ(PlayState::playerStrums->at(2), PlayState::strumLineNotes->at(6));
  // The left receptors start at 0.5 s, the right ones at 1.1 s; each takes a second.
  steps(120 * 3 / 2 + 2);
  EXPECT_NEAR(PlayState::strumLineNotes->at(0)->y, 50, 1e-6);
  EXPECT_DOUBLE_EQ(PlayState::strumLineNotes->at(0)->alpha, 1);
  EXPECT_LT(PlayState::strumLineNotes->at(3)->alpha, 1);
}

TEST_F(PlaySetupTest, StoryModeReceptorsStartInPlace) {
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = {"Wobbet"};
  start(chart());
  EXPECT_DOUBLE_EQ(PlayState::strumLineNotes->at(5)->y, 50);
  EXPECT_DOUBLE_EQ(PlayState::strumLineNotes->at(5)->alpha, 1);
}

TEST_F(PlaySetupTest, StoryIntroCoverSpansTwiceTheScreenFromOneTexel) {
  // The lights-on intro opens behind a black cover of twice the screen,
  // centred on it and pinned to it; its picture is one texel, not a
  // screen-sized one to upload in the set-up frame.
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = {"Vardle Crask"};
  start(chart("Vardle Crask"));
  // The black sprite pinned to the screen over all of it.
  brindlekit::BkSprite* cover = nullptr;
  for (int32_t i = 0; i < play->length && !cover; ++i) {
    auto* sprite = dynamic_cast<brindlekit::BkSprite*>(play->at(i));
    if (!sprite || !sprite->get_pixels() || sprite->scrollFactor->x() != 0 || sprite->get_width() < 1280) continue;
    if (sprite->get_pixels()->getPixel32(0, 0) == 0xFF000000u) cover = sprite;
  }
  ASSERT_TRUE(cover);
  const rt::Ref<display::BitmapData> pixels = cover->get_pixels();
  EXPECT_EQ(pixels->width(), 1);
  EXPECT_EQ(pixels->height(), 1);
  EXPECT_EQ(pixels->getPixel32(0, 0), 0xFF000000u);
  EXPECT_DOUBLE_EQ(cover->x, -640);
  EXPECT_DOUBLE_EQ(cover->y, -360);
  EXPECT_DOUBLE_EQ(cover->get_width(), 2560);
  EXPECT_DOUBLE_EQ(cover->get_height(), 1440);
  EXPECT_DOUBLE_EQ(cover->scale->x(), 2560);
  EXPECT_DOUBLE_EQ(cover->scale->y(), 1440);
  EXPECT_DOUBLE_EQ(cover->scrollFactor->x(), 0);
  EXPECT_DOUBLE_EQ(cover->scrollFactor->y(), 0);
  // Drawn from its box's top-left corner: the offset undoes the scale's
  // spread about the centre.
  const rt::Ref<brindlekit::BkPoint> onScreen = cover->getScreenPosition();
  EXPECT_DOUBLE_EQ(onScreen->x() - cover->offset->x() + cover->origin->x() * (1 - cover->scale->x()), -640);
  EXPECT_DOUBLE_EQ(onScreen->y() - cover->offset->y() + cover->origin->y() * (1 - cover->scale->y()), -360);
}

TEST_F(PlaySetupTest, CountdownTicksEveryBeatAndStartsTheSongAtZero) {
  start(chart());  // 100 BPM: a beat is 600 ms
  EXPECT_DOUBLE_EQ(Conductor::songPosition, -3000 + 1000.0 / 120);
  // Every member seen is held, so that one freed on the way (a faded
  // picture) cannot lend its address to a new one.
  std::set<brindlekit::BkBasic*> known;
  std::vector<rt::Ref<brindlekit::BkBasic>> held;
  const auto isNew = [&](brindlekit::BkBasic* m) {
    if (!known.insert(m).second) return false;
    held.emplace_back(m);
    return true;
  };
  play->walk([&](brindlekit::BkBasic* m) { isNew(m); });
  std::vector<brindlekit::BkBasic*> pictures;
  std::vector<int> pictureSteps;
  int stepCount = 1;
  while (play->startingSong) {
    step();
    ++stepCount;
    play->walk([&](brindlekit::BkBasic* m) {
      if (isNew(m)) {
        pictures.push_back(m);
        pictureSteps.push_back(stepCount);
      }
    });
  }
  // Pictures on ticks 1-3 (1200, 1800, 2400 ms after the start); the song
  // starts in the update whose clock reaches 0 (360 updates).
  EXPECT_EQ(pictureSteps, (std::vector<int>{144, 216, 288}));
  EXPECT_EQ(stepCount, 360);
  EXPECT_TRUE(play->songStarted);
  EXPECT_GE(Conductor::songPosition, 0);
  EXPECT_LT(Conductor::songPosition, 1000.0 / 120);
  // Each picture fades out in one beat and leaves the play.
  steps(80);
  for (auto* picture : pictures) EXPECT_EQ(play->indexOf(picture), -1);
}

// A chart without voices still has a (silent) voices track, but the sound
// list must not hand that object out again: the next sound played (the loss
// sound of the game-over screen, say) would become the voices track and be
// paused with it.
TEST_F(PlaySetupTest, ASilentVoicesTrackIsNeverHandedOutAsTheNextSound) {
  start(chart());
  steps(2);
  ASSERT_TRUE(play->vocals);
  EXPECT_EQ(brindlekit::BkG::sound->list->indexOf(play->vocals.get()), -1);
  auto next = brindlekit::BkG::sound->list->recycle<brindlekit::BkSound>();
  EXPECT_NE(next.get(), play->vocals.get());
}

}  // namespace
}  // namespace beatwick::test

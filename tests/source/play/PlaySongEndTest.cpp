// The end of a song: a three-song story week from the first chart to the
// story menu (scores, camera hand-over, unlock and week score saved and read
// back), free play back to its menu, and the replay's settings given back.
#include <filesystem>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/math/BkPoint.h"
#include "display/BitmapData.h"
#include "display/media/SharedObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Utf8Text.h"
#include "source/song/Replay.h"
#include "tests/runtime/FaultCases.h"
#include "source/menus/StoryMenuState.h"
#include "source/song/Highscore.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class PlaySongEndTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Highscore::initStatics();
    StoryMenuState::resetStatics();
    PlayScreens::storyMenu = [this] { return menu = rt::make<brindlekit::BkState>(); };
    PlayScreens::freeplayMenu = [this] { return menu = rt::make<brindlekit::BkState>(); };
  }
  // Ends the running song and takes the next step, where the switch happens.
  void finishSong() {
    play->endSong();
    step();
    if (PlayState::instance) play = rt::Ref<PlayState>(PlayState::instance);
  }
  void TearDown() override {
    StoryMenuState::resetStatics();
    PlayTest::TearDown();
  }
  rt::Ref<brindlekit::BkState> menu;
};

TEST_F(PlaySongEndTest, AThreeSongStoryWeekEndToEnd) {
  StoryMenuState::weekUnlocked = {true, true, false, false};
  PlayState::isStoryMode = true;
  PlayState::storyWeek = 1;
  PlayState::storyDifficulty = 2;
  PlayState::storyPlaylist = {"Plinket", "Dimbaloo", "Wobbet"};
  PlayState::campaignScore = 0;
  start(Song::loadFromJson("plinket-hard", "Plinket"));

  const std::vector<std::string> songs = {"Plinket", "Dimbaloo", "Wobbet"};
  for (size_t i = 0; i < songs.size(); ++i) {
    SCOPED_TRACE(songs[i]);
    ASSERT_EQ(PlayState::SONG->song, songs[i]);
    EXPECT_EQ(play->curSong, songs[i]);
    EXPECT_EQ(PlayState::misses, 0) << "counts start again with every song";
    steps(30);
    play->songScore = 100 * static_cast<int32_t>(i + 1);
    PlayState::misses = 3;
    auto camera = play->camFollow;
    const double cameraX = camera->x;
    PlayState* before = play.get();
    finishSong();
    if (i + 1 < songs.size()) {
      ASSERT_NE(play.get(), before) << "the next song is a new play";
      EXPECT_EQ(play->camFollow, camera) << "the camera continues from where the last song left it";
      EXPECT_DOUBLE_EQ(play->camFollow->x, cameraX);
      EXPECT_EQ(PlayState::prevCamFollow, nullptr);
      EXPECT_EQ(PlayState::storyPlaylist.size(), songs.size() - i - 1);
    }
  }
  EXPECT_EQ(game->_state, menu) << "the week ends in the story menu";
  EXPECT_EQ(PlayState::campaignScore, 600);
  EXPECT_EQ(Highscore::getScore("Dimbaloo", 2), 200);
  EXPECT_EQ(Highscore::getWeekScore(1, 2), 600);
  const rt::Dynamic stored = brindlekit::BkG::save->data->get("weekUnlocked");
  ASSERT_TRUE(stored.isArray());
  EXPECT_TRUE(stored.asArray()->get(2).asBool()) << "the next week is unlocked";
  EXPECT_FALSE(stored.asArray()->get(3).asBool());
  EXPECT_TRUE(StoryMenuState::weekUnlocked[2]);
  // The week score and the unlock are in the flushed save: read them back.
  Highscore::initStatics();
  Highscore::load();
  EXPECT_EQ(Highscore::getWeekScore(1, 2), 600);
}

TEST_F(PlaySongEndTest, TheLightsGoOutAfterTillowUnderOneBlackTexelOverThreeScreens) {
  // The week's next song starts in the dark: the ending song lays a black
  // cover of three screens a side over its stage, from one texel.
  PlayState::isStoryMode = true;
  PlayState::storyWeek = 5;
  PlayState::storyDifficulty = 1;
  PlayState::storyPlaylist = {"Tillow", "Wobbet"};
  start(makeChart("Tillow", 100, {{{4000, 4}}}));
  steps(30);
  const rt::Ref<PlayState> ending = play;
  const double zoom = brindlekit::BkG::camera->zoom;
  ending->endSong();
  brindlekit::BkSprite* cover = nullptr;
  for (int32_t i = 0; i < ending->length && !cover; ++i) {
    auto* sprite = dynamic_cast<brindlekit::BkSprite*>(ending->at(i));
    if (!sprite || !sprite->get_pixels() || sprite->scrollFactor->x() != 0 || sprite->get_width() < 3840) continue;
    cover = sprite;
  }
  ASSERT_TRUE(cover) << "no black cover was laid over the stage";
  const rt::Ref<display::BitmapData> pixels = cover->get_pixels();
  EXPECT_EQ(pixels->width(), 1);
  EXPECT_EQ(pixels->height(), 1);
  EXPECT_EQ(pixels->getPixel32(0, 0), 0xFF000000u);
  EXPECT_DOUBLE_EQ(cover->x, -1280 * zoom);
  EXPECT_DOUBLE_EQ(cover->y, -720 * zoom);
  EXPECT_DOUBLE_EQ(cover->get_width(), 3840);
  EXPECT_DOUBLE_EQ(cover->get_height(), 2160);
  EXPECT_DOUBLE_EQ(cover->scrollFactor->y(), 0);
  // Drawn from its box's top-left corner, as the full-size picture was.
  const rt::Ref<brindlekit::BkPoint> onScreen = cover->getScreenPosition();
  EXPECT_DOUBLE_EQ(onScreen->x() - cover->offset->x() + cover->origin->x() * (1 - cover->scale->x()), -1280 * zoom);
  EXPECT_DOUBLE_EQ(onScreen->y() - cover->offset->y() + cover->origin->y() * (1 - cover->scale->y()), -720 * zoom);
  EXPECT_FALSE(ending->camHUD->visible);
  EXPECT_EQ(PlayState::SONG->song, "Wobbet") << "the week goes on to its next song";
}

TEST_F(PlaySongEndTest, FreePlayReturnsToItsMenuAndSavesTheScore) {
  auto chart = Song::loadFromJson("wobbet", "Wobbet");
  start(chart);
  steps(10);
  play->songScore = 4321;
  finishSong();
  EXPECT_EQ(game->_state, menu);
  EXPECT_EQ(Highscore::getScore("Wobbet", 1), 4321);
}

TEST_F(PlaySongEndTest, LeavingAReplayAnyWayGivesThePlayersSettingsBack) {
  prepareReplay();
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}}});
  start(chart);
  EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 1.5);
  start(chart);  // a restart of the replay keeps the first snapshot
  PlayState::restorePlayerSettings();
  EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 2.4);
  EXPECT_FALSE(brindlekit::BkG::save->data->get("botplay").asBool());
  EXPECT_TRUE(brindlekit::BkG::save->data->get("downscroll").asBool());
  PlayState::restorePlayerSettings();  // a second way out changes nothing
  EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 2.4);
}

// The chart of the fault case is refused by the reader now. A song name that
// holds the bytes its lone surrogate once became (as the older reader left
// them, or from anywhere else) still plays to its end, and the score and the
// replay written under it read back at the next start with everything else.
TEST_F(PlaySongEndTest, ASongNameWithALoneSurrogateNeitherWipesTheSaveNorLosesItsScore) {
  try {
    Song::parseJSONshit(faulttest::text("chart-song-name-lone-low-surrogate.json"));
    ADD_FAILURE() << "the chart was read";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.message(), "Invalid JSON at line 1, column 19: The surrogate pair in string is invalid.");
  }
  setting("upBind", std::string("W"));
  setting("scrollSpeed", 2.5);
  Highscore::setScore("Wobbet", 1200);
  const std::string name("w\xED\xB8\x80x");
  const rt::Ref<Song> chart = makeChart(name, 150, {{{500, 0}}, {}});
  chart->validScore = true;  // as every chart the reader returns
  start(chart);
  steps(10);
  play->songScore = 4321;
  finishSong();
  ASSERT_EQ(game->_state, menu);

  // The next start: the save is read from its file again.
  const std::string savePath = brindlekit::BkG::save->_sharedObject->path();
  const std::string saveName = brindlekit::BkG::save->name.value_or("");
  display::SharedObject::closeAll();
  ASSERT_TRUE(brindlekit::BkG::save->bind(saveName));
  VestoEngineData::initSave();
  Highscore::initStatics();
  Highscore::load();
  EXPECT_EQ(brindlekit::BkG::save->_sharedObject->setAsidePath(), "") << "the save read whole";
  EXPECT_TRUE(std::filesystem::exists(savePath));
  EXPECT_EQ(brindlekit::BkG::save->data->get("upBind").toString(), "W");
  EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 2.5);
  EXPECT_EQ(Highscore::getScore("Wobbet", 1), 1200);
  const std::string written = rt::Utf8Text::replaceInvalid(name);
  EXPECT_EQ(Highscore::getScore(written, 1), 4321) << "the score is kept under the name as written";

  std::vector<std::string> replays;
  for (const auto& entry : std::filesystem::directory_iterator(Replay::folder())) {
    replays.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(replays.size(), 1u);
  const rt::Ref<Replay> replay = Replay::LoadReplay(replays[0]);
  EXPECT_EQ(replay->replay.songName, written);
}

}  // namespace
}  // namespace beatwick::test

// What the pause menu and the story dialogue put over a play, by bounds: on
// a 1280 × 720 screen every text and every drawn menu row lies inside the
// screen and clear of the score line (the score and the song's name with
// the engine's version), with the score line at the bottom and, in
// downscroll, at the top. The score line itself, on every song's stage
// with its singers' icons, lies inside the screen with nothing drawn over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "source/cutscene/DialogueBox.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/Alphabet.h"
#include "source/play/PauseSubState.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"
#include "source/song/Song.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

struct Box {
  std::string what;
  double left, top, right, bottom;

  bool inside(double width, double height) const { return left >= 0 && top >= 0 && right <= width && bottom <= height; }
  bool meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.what << " [" << b.left << ", " << b.top << " - " << b.right << ", " << b.bottom << "]";
}

Box boundsOf(const std::string& what, brindlekit::BkObject& object) {
  const double width = object.get_width(), height = object.get_height();
  return {what, object.x, object.y, object.x + width, object.y + height};
}

class PlayOverlayLayoutTest : public PlayTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    setting("downscroll", rt::Dynamic(GetParam()));
    savedDialogueBox = PlayScreens::dialogueBox;
    savedSong = DialogueBox::currentSong;
  }
  void TearDown() override {
    PlayScreens::dialogueBox = savedDialogueBox;
    DialogueBox::currentSong = savedSong;
    PlayTest::TearDown();
  }
  std::vector<Box> scoreLine() const {
    return {boundsOf("score", *play->scoreTxt), boundsOf("song and version", *play->vestoEngineWatermark)};
  }
  // Every box inside the screen and off the score line.
  void expectClear(const std::vector<Box>& boxes) const {
    ASSERT_FALSE(boxes.empty());
    const std::vector<Box> score = scoreLine();
    for (const Box& box : boxes) {
      EXPECT_TRUE(box.inside(1280, 720)) << box;
      for (const Box& line : score) EXPECT_FALSE(box.meets(line)) << box << " meets " << line;
    }
  }
  // The pause menu's texts and its drawn rows, once the rows have settled.
  std::vector<Box> pauseBoxes(PauseSubState& menu) {
    steps(120);
    std::vector<Box> boxes;
    menu.walk([&](brindlekit::BkBasic* member) {
      if (auto* text = dynamic_cast<brindlekit::BkText*>(member)) boxes.push_back(boundsOf("text " + text->text, *text));
    });
    menu.grpMenuShit->walk([&](brindlekit::BkBasic* member) {
      auto* row = dynamic_cast<Alphabet*>(member);
      if (row && row->visible) boxes.push_back(boundsOf("row " + row->text, *row));
    });
    return boxes;
  }

  decltype(PlayScreens::dialogueBox) savedDialogueBox;
  decltype(DialogueBox::currentSong) savedSong;
};

TEST_P(PlayOverlayLayoutTest, ThePauseMenuKeepsItsEntriesOnScreenAndOffTheScoreLine) {
  PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<PauseSubState>(x, y);
  };
  std::filesystem::create_directories(scratch.path() / "assets/data/wobbet");  // for the offset's marker file
  start(makeChart("Wobbet", 100, {{{4000, 0}}}));
  runTo(300);
  tap(BkKey::ENTER);
  step();
  auto* menu = dynamic_cast<PauseSubState*>(play->subState.get());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->menuItems.size(), 3u);
  for (int selected = 0; selected < 3; ++selected) {
    SCOPED_TRACE("entry " + menu->menuItems[static_cast<size_t>(selected)] + " selected");
    ASSERT_EQ(menu->curSelected, selected);
    const std::vector<Box> boxes = pauseBoxes(*menu);
    EXPECT_EQ(boxes.size(), 3u + 3u) << "the three entries are drawn beside the three texts";
    expectClear(boxes);
    tap(BkKey::DOWN);
  }
  tap(BkKey::LEFT);  // an offset change: the menu loses "Resume"
  ASSERT_EQ(menu->menuItems.size(), 2u);
  SCOPED_TRACE("after the offset change");
  expectClear(pauseBoxes(*menu));
}

TEST_P(PlayOverlayLayoutTest, TheStoryDialogueKeepsItsTextsOnScreenAndOffTheScoreLine) {
  DialogueBox::currentSong = [] { return std::string("dellow-parrit"); };
  PlayScreens::dialogueBox = [](const std::vector<std::string>& lines,
                                std::function<void()> onFinish) -> rt::Ref<brindlekit::BkBasic> {
    return DialogueBox::forCurrentSong(lines, std::move(onFinish));
  };
  PlayState::isStoryMode = true;
  PlayState::storyPlaylist = {"Dellow-Parrit"};
  start(makeChart("Dellow-Parrit", 100, {{{4000, 0}}}));
  auto* box = dynamic_cast<DialogueBox*>(play->dialogueBox.get());
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < 120 * 10 && !box->dialogueStarted; ++i) step();
  ASSERT_TRUE(box->dialogueStarted) << "the dialogue opened within ten seconds";
  steps(120 * 3);  // the first line typed out
  expectClear({boundsOf("skip hint", *box->skipText), boundsOf("line", *box->swagDialogue),
               boundsOf("line's shadow", *box->dropText)});
}

// Each song of the pack on its own stage, with its singers and so their icons
// (Duv's face reaches the bottom of its cell); the score line at its widest
// for a long song: seven-figure scores, four-figure combo breaks.
TEST_P(PlayOverlayLayoutTest, TheScoreLineLiesOnScreenWithNothingDrawnOverItOnEverySongsStage) {
  setting("accuracyDisplay", rt::Dynamic(true));
  setting("frames", rt::Dynamic(9));  // the score for the default window is shown too
  Conductor::recalculateTimings();
  const auto songs = FreeplayState::parseSongList(CoolUtil::coolTextFile(Paths::txt(FreeplayState::SONG_LIST)));
  ASSERT_GE(songs.size(), 20u) << "the pack's song list";
  std::set<std::string> stages;
  for (const auto& listed : songs) {
    const std::string folder = FreeplayState::chartFolder(listed.songName);
    rt::Ref<Song> song = Song::loadFromJson(FreeplayState::scoreKey(listed.songName), folder);
    ASSERT_TRUE(song) << folder;
    SCOPED_TRACE(folder + " on " + song->stage.value_or("?") + " against " + song->player2.value_or("?"));
    start(song);
    stages.insert(PlayState::curStage);
    play->songScore = 1234560;
    play->songScoreDef = 1234560;
    PlayState::misses = 1000;
    steps(2);
    const Box score = boundsOf("score " + play->scoreTxt->text, *play->scoreTxt);
    EXPECT_NE(play->scoreTxt->text.find("Combo Breaks:1000"), std::string::npos) << score;
    // Its letters, within the text field's two-pixel margin, end inside the
    // screen (the margin below them may hang over the edge).
    constexpr double kMargin = 2;
    auto& field = *play->scoreTxt->textField;
    const Box letters{"letters of " + play->scoreTxt->text, score.left + kMargin, score.top + kMargin,
                      score.left + kMargin + field.textWidth(), score.top + kMargin + field.textHeight()};
    EXPECT_TRUE(letters.inside(1280, 720)) << letters;
    const int32_t scoreIndex = play->indexOf(play->scoreTxt.get());
    for (brindlekit::BkSprite* icon : {play->iconP1.get(), play->iconP2.get()}) {
      const Box box = boundsOf("icon", *icon);
      if (box.meets(score)) {
        EXPECT_LT(play->indexOf(icon), scoreIndex) << box << " is drawn over " << score;
      }
    }
    EXPECT_FALSE(boundsOf("song and version", *play->vestoEngineWatermark).meets(score));
  }
  EXPECT_EQ(stages, (std::set<std::string>{"brelling", "stage"})) << "every stage of the pack";
}

INSTANTIATE_TEST_SUITE_P(ScoreLine, PlayOverlayLayoutTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Downscroll") : std::string("Upscroll");
                         });

}  // namespace
}  // namespace beatwick::test

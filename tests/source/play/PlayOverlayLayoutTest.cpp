// What the pause menu and the story dialogue put over a play, by bounds: on
// a 1280 × 720 screen every text and every drawn menu row lies inside the
// screen and clear of the score line (the score and the song's name with
// the engine's version), with the score line at the bottom and, in
// downscroll, at the top.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "source/cutscene/DialogueBox.h"
#include "source/menus/Alphabet.h"
#include "source/play/PauseSubState.h"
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

INSTANTIATE_TEST_SUITE_P(ScoreLine, PlayOverlayLayoutTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Downscroll") : std::string("Upscroll");
                         });

}  // namespace
}  // namespace beatwick::test

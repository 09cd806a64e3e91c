// Playback in the chart editor with the song's own tracks: SPACE plays and
// pauses both, the strum line follows the music, a note crossing it plays
// the hit sound once per pass, playing on past a section's end shows the next
// section without stopping, and the wheel scrubs by steps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;

class ChartPlaybackTest : public EditorTest {
 protected:
  bool withSongs() const override { return true; }
  rt::Ref<brindlekit::BkUICheckBox> checkBoxOn(const std::string& tab, const std::string& text) {
    for (const auto& member : *editor->UI_box->getTabGroup(tab)->memberSlots()) {
      auto* box = dynamic_cast<brindlekit::BkUICheckBox*>(member.get());
      if (box && box->get_text() == text) return rt::Ref<brindlekit::BkUICheckBox>(box);
    }
    return nullptr;
  }
  // Frames until `reached`. With an audio device the tracks run on the wall
  // clock, without one on the game's frames: both get there, so wait for it.
  void runUntil(const std::function<bool()>& reached) {
    for (int i = 0; i < 5000 && !reached(); ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(ChartPlaybackTest, SpacePlaysWithTheStrumLineHitSoundsAndTheNextSection) {
  ChartingState& charting = open(makeChart("Test", 100, {{{600, 0}}, {{2700, 1}}}));
  ASSERT_TRUE(BkG::sound->music);
  ASSERT_GT(BkG::sound->music->get_length(), 2400) << "the test song's instrumental is loaded";
  EXPECT_FALSE(BkG::sound->music->get_playing()) << "both tracks wait at their start";
  auto hitSounds = checkBoxOn("Song", "Play hitsounds");
  ASSERT_TRUE(hitSounds);
  click(static_cast<int>(hitSounds->x + 5), static_cast<int>(hitSounds->y + 5));
  ASSERT_TRUE(charting.playClaps) << "the Song tab is shown at first";

  tap(SDLK_SPACE);
  EXPECT_TRUE(BkG::sound->music->get_playing());
  EXPECT_TRUE(charting.vocals->get_playing());
  runUntil([] { return Conductor::songPosition > 900; });
  EXPECT_NEAR(charting.strumLine->y, charting.getYfromStrum(Conductor::songPosition), 1);
  EXPECT_EQ(charting.claps.size(), 1u) << "the note at 600 ms sounded once";

  runUntil([&] { return charting.curSection == 1; });
  EXPECT_EQ(charting.curSection, 1);
  EXPECT_TRUE(BkG::sound->music->get_playing()) << "the section advance keeps playing";
  EXPECT_GE(charting.curStep, 16);

  tap(SDLK_SPACE);
  EXPECT_FALSE(BkG::sound->music->get_playing());
  EXPECT_FALSE(charting.vocals->get_playing());
  EXPECT_TRUE(charting.claps.empty()) << "a pause starts a new pass";

  // The wheel snaps to the step grid: one notch towards the player moves a step later.
  const int32_t step = charting.curStep;
  sdl::push(sdl::mouseWheel(-1));
  frame();
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_time(), step * 150.0 + 150);
  EXPECT_DOUBLE_EQ(charting.vocals->get_time(), BkG::sound->music->get_time());

  keyDown(SDLK_LSHIFT);
  tap(SDLK_r);
  keyUp(SDLK_LSHIFT);
  EXPECT_EQ(charting.curSection, 0);
  EXPECT_DOUBLE_EQ(BkG::sound->music->get_time(), 0);
}

}  // namespace
}  // namespace beatwick::test

// The chart editor opened the way a player opens it: from a song under way in
// play with the 7 key, on the first week's own chart. Clicks come as a quick
// hand (or a pointer driver) gives them, the pointer moving and the button
// going down in the same frame; each must place its note in the row under the
// pointer, and the note must be drawn in that cell.
#include <gtest/gtest.h>

#include "source/editor/ChartingState.h"
#include "source/shell/Paths.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;

// The grid as the editor's layout gives it: 40-pixel cells, one lane wide and
// one step tall, the top-left corner at the world origin, 16 steps a section.
constexpr int kCell = 40;
constexpr int kStepsPerSection = 16;

class ChartEditorFromPlayTest : public EditorTest {
 protected:
  void clickInOneFrame(int x, int y) {
    sdl::push(sdl::mouseMotion(x, y));
    sdl::push(sdl::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    frame();
    sdl::push(sdl::mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    frame();
  }
  // Plays `chart` until its clock is past `position` ms, then presses 7.
  ChartingState& openFromPlayAt(const rt::Ref<Song>& chart, double position) {
    PlayState::SONG = chart;
    BkG::switchState(rt::make<PlayState>());
    frames(2);
    EXPECT_NE(dynamic_cast<PlayState*>(game->_state.get()), nullptr) << "play runs";
    for (int i = 0; i < 3000 && Conductor::songPosition < position; ++i) frame();
    EXPECT_GE(Conductor::songPosition, position) << "the song is under way";
    tap(SDLK_7);
    frames(2);
    return current();
  }
};

struct Cell {
  int lane;
  int row;
};

TEST_F(ChartEditorFromPlayTest, ClicksAtGridRowsGiveThoseRowsStepsAndDrawTheNotesThere) {
  Paths::currentLevel = "week1";
  rt::Ref<Song> chart = Song::loadFromJson("dellow-parrit", "dellow-parrit");
  ASSERT_TRUE(chart);
  ASSERT_GE(chart->notes.size(), 2u);
  ASSERT_FALSE(chart->notes[0].changeBPM) << "both sections run at the song's tempo";
  ASSERT_FALSE(chart->notes[1].changeBPM);
  // A step is a quarter of a beat at the chart's tempo.
  const double stepMs = 60000 / chart->bpm / 4;
  for (Section& section : chart->notes) section.sectionNotes.clear();

  ChartingState& charting = openFromPlayAt(chart, 3000);
  ASSERT_EQ(charting.curSection, 0);
  ASSERT_DOUBLE_EQ(charting.gridBG->y, 0);

  // Rows far apart and near each other, both halves, the last row.
  const std::vector<Cell> cells = {{0, 2}, {0, 4}, {0, 8}, {5, 15}, {3, 1}, {6, 12}};
  for (int section = 0; section < 2; ++section) {
    SCOPED_TRACE("section " + std::to_string(section));
    const double sectionStart = section * kStepsPerSection * stepMs;
    for (const Cell& cell : cells) {
      clickInOneFrame(screenX(cell.lane * kCell + kCell / 2), screenY(cell.row * kCell + kCell / 2));
    }
    const auto entries = entriesOf(section);
    ASSERT_EQ(entries.size(), cells.size());
    ASSERT_EQ(charting.curRenderedNotes->length, static_cast<int32_t>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE("lane " + std::to_string(cells[i].lane) + ", row " + std::to_string(cells[i].row));
      EXPECT_NEAR(entries[i][0], sectionStart + cells[i].row * stepMs, 1e-6);
      EXPECT_EQ(entries[i][1], cells[i].lane);
      EXPECT_EQ(entries[i][2], 0);
      const Note& drawn = *charting.curRenderedNotes->at(static_cast<int32_t>(i));
      EXPECT_DOUBLE_EQ(drawn.x, cells[i].lane * kCell);
      EXPECT_DOUBLE_EQ(drawn.y, cells[i].row * kCell) << "drawn in the clicked cell";
    }
    EXPECT_DOUBLE_EQ(charting.dummyArrow->x, cells.back().lane * kCell);
    EXPECT_DOUBLE_EQ(charting.dummyArrow->y, cells.back().row * kCell);
    tap(SDLK_d);
  }
  EXPECT_EQ(charting.curSection, 2);
}

}  // namespace
}  // namespace beatwick::test

// Sections and their timing in the chart editor through a running game: a
// tempo change on a section leaves every section reachable by the section
// keys and every note at the time it was charted at, undo puts a note
// before the song's start back at its time, a section of no length is shown
// with notes that can be clicked, and a shift that cannot move a note says why.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using Entries = std::vector<std::vector<double>>;

class ChartEditorTempoTest : public EditorTest {
 protected:
  void clickOn(const brindlekit::BkSprite& widget) {
    click(static_cast<int>(widget.x + widget.get_width() / 2), static_cast<int>(widget.y + widget.get_height() / 2));
  }
  void type(const std::string& keys) {
    for (char c : keys) tap(static_cast<SDL_Keycode>(c));
  }
  void controlZ() {
    keyDown(SDLK_LCTRL);
    sdl::push(sdl::key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
    frame();
    sdl::push(sdl::key(SDL_KEYUP, SDLK_z, KMOD_LCTRL));
    frame();
    keyUp(SDLK_LCTRL);
  }
  // The row of the grid a rendered note is drawn on.
  double rowOf(const Note& note) const { return (note.y - editor->gridBG->y) / editor->GRID_SIZE; }
  std::string message() const { return editor->messageText->visible ? editor->messageText->text : std::string(); }
};

TEST_F(ChartEditorTempoTest, ATempoChangeOnASectionKeepsEverySectionReachableAndEveryNoteAtItsTime) {
  // 100 beats per minute, 150 ms a step: a note on row 4 of section 2, one on
  // row 3 of section 3 holding two steps, one on row 6 of section 4.
  ChartingState& charting = open(makeChart("Test", 100, {{}, {}, {{5400, 1}}, {{7650, 2, 300}}, {{10500, 3}}, {}}));
  tap(SDLK_d);
  tap(SDLK_d);
  ASSERT_EQ(charting.curSection, 2);
  charting.UI_box->set_selected_tab_id("Section");
  frame();
  clickOn(*charting.check_changeBPM->box);
  ASSERT_TRUE(charting._song->notes[2].changeBPM);
  auto& tempo = static_cast<brindlekit::BkInputText&>(*charting.stepperSectionBPM->text_field);
  clickOn(tempo);
  tap(SDLK_END);
  while (!tempo.text.empty()) tap(SDLK_BACKSPACE);
  type("150");
  tap(SDLK_RETURN);
  frames(3);

  ASSERT_EQ(charting._song->notes[2].bpm, std::optional<double>(150));
  EXPECT_EQ(charting.curSection, 2) << "the edit left the section shown";
  ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u) << "the tempo map holds the change";
  EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 32);
  EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 4800);
  EXPECT_EQ(charting.curStep, 32) << "the section's first step is at its own tempo";
  // Every note keeps its time and its section: placed by ear, it is heard where it was.
  EXPECT_EQ(entriesOf(2), (Entries{{5400, 1, 0}}));
  EXPECT_EQ(entriesOf(3), (Entries{{7650, 2, 300}}));
  EXPECT_EQ(entriesOf(4), (Entries{{10500, 3, 0}}));

  // The section keys visit each section in turn, and each stays shown.
  click(1100, 650);  // out of the field: the keys are the editor's
  struct Visit {
    SDL_Keycode key;
    int32_t section;
    double row;  // of the section's one note, where its time falls at 100 ms a step
  };
  // Section 2 starts at 4800 ms, 3 at 6400, 4 at 8000 (16 steps of 100 ms each);
  // the note of section 4 lies past its end and is drawn at its time modulo the section.
  for (const Visit& v : {Visit{SDLK_a, 1, -1}, Visit{SDLK_d, 2, 6}, Visit{SDLK_d, 3, 12.5}, Visit{SDLK_d, 4, 9}}) {
    tap(v.key);
    frames(3);
    ASSERT_EQ(charting.curSection, v.section);
    EXPECT_DOUBLE_EQ(BkG::sound->music->get_time(), charting.sectionStartTime());
    if (v.row < 0) continue;
    ASSERT_EQ(charting.curRenderedNotes->length, 1);
    EXPECT_DOUBLE_EQ(rowOf(*charting.curRenderedNotes->at(0)), v.row) << "section " << v.section;
  }

  // An edit lands in the section shown, at its tempo.
  tap(SDLK_a);
  tap(SDLK_a);
  ASSERT_EQ(charting.curSection, 2);
  clickCell(6, 9);
  EXPECT_EQ(entriesOf(2), (Entries{{5400, 1, 0}, {5700, 6, 0}}));
  EXPECT_EQ(entriesOf(3), (Entries{{7650, 2, 300}}));
}

TEST_F(ChartEditorTempoTest, UndoPutsANoteBeforeTheSongsStartBackAtItsTime) {
  ChartingState& charting = open(makeChart("Test", 100, {{{-600, 1}, {900, 2}}}));
  ASSERT_EQ(charting.curRenderedNotes->length, 2);
  const Note& early = *charting.curRenderedNotes->at(0);
  ASSERT_EQ(early.y, -160) << "four steps above the grid";
  click(screenX(early.x + 20), screenY(early.y + 20));
  ASSERT_EQ(entriesOf(0), (Entries{{900, 2, 0}}));
  controlZ();
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}, {-600, 1, 0}}));
  controlZ();
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}})) << "undone again, it goes again";
}

TEST_F(ChartEditorTempoTest, ASectionOfNoLengthIsShownWithNotesThatCanBeClicked) {
  const std::string json =
      R"({"song":{"song":"Test","bpm":100,"speed":1,"needsVoices":false,"notes":[)"
      R"({"lengthInSteps":0,"mustHitSection":true,"sectionNotes":[[0,1,0],[0,6,0]]},)"
      R"({"lengthInSteps":0,"mustHitSection":true,"sectionNotes":[]}]}})";
  ChartingState& charting = open(Song::parseJSONshit(json));
  EXPECT_EQ(message(), "2 sections were shorter than 1 step: they are read as 1 step long");
  EXPECT_EQ(charting._song->notes[0].lengthInSteps, 1);
  ASSERT_EQ(charting.curRenderedNotes->length, 2);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(charting.curRenderedNotes->at(i)->y));
  EXPECT_TRUE(std::isfinite(charting.strumLine->y));
  clickCell(1, 0);
  EXPECT_EQ(entriesOf(0), (Entries{{0, 6, 0}}));
  clickCell(6, 0);
  EXPECT_EQ(entriesOf(0), Entries{});
}

TEST_F(ChartEditorTempoTest, AShiftOfANoteWithNoTimeSaysWhy) {
  ChartingState& charting = open(makeChart("Test", 100, {{{450, 5}}}));
  charting._song->notes[0].sectionNotes.push_back(SectionNote{std::nan(""), 3, 0, {}, std::nullopt});
  charting.stepperShiftNoteDial->set_value(1);
  clickButton("Song", "Shift");
  EXPECT_EQ(message(), "Shift refused: a note in section 0, lane 3 has no time to move (NaN)");
  ASSERT_EQ(charting._song->notes[0].sectionNotes.size(), 2u);
  EXPECT_EQ(charting._song->notes[0].sectionNotes[0].strumTime, 450) << "nothing moved";
}

}  // namespace
}  // namespace beatwick::test

// The chart editor driven through a running game by platform mouse and key
// events: notes placed on the grid land where the grid mapping puts them,
// deletes and undo, section keys and the Section tab's commands, the
// autosave, the way to play and back, and damaged charts that must still open.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Json.h"
#include "source/editor/ChartingState.h"
#include "tests/runtime/FaultCases.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using Entries = std::vector<std::vector<double>>;

// 100 beats per minute: 150 ms a step, 2400 ms a 16-step section.
rt::Ref<Song> chartOf(const std::vector<std::vector<ChartNote>>& sections, double bpm = 100) {
  return makeChart("Test", bpm, sections);
}

class ChartingStateTest : public EditorTest {};

// A click on grid cell (lane, row) is expected to store a note at section start + row * 150 ms,
// with the lane as its data and a sustain of 0.
TEST_F(ChartingStateTest, ClicksOnTheGridAddNotesAtTheMappedTimeAndLaneAndAutosaveThem) {
  ChartingState& charting = open(chartOf({{}, {}}));
  // The appended section counts in the section totals of the tests below: two sections go in,
  // three come out.
  ASSERT_EQ(charting._song->notes.size(), 3u) << "creation appends one section";
  // The expected times below are multiples of this step, so a wrong tempo stops the test here
  // instead of failing each comparison.
  ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 150);
  clickCell(0, 0);
  clickCell(5, 3);
  clickCell(7, 15);
  // Entries read {time, lane, sustain} in stored order. Row 3 gives 3 * 150 = 450 and row 15 gives
  // 2250.
  EXPECT_EQ(entriesOf(0), (Entries{{0, 0, 0}, {450, 5, 0}, {2250, 7, 0}}));
  ASSERT_NE(charting.selectedNote(), nullptr);
  EXPECT_EQ(charting.selectedNote()->strumTime, 2250) << "the note added last is selected";

  // The next section's grid starts at that section's time.
  tap(SDLK_d);
  ASSERT_EQ(charting.curSection, 1);
  clickCell(2, 1);
  // Section 1 starts at 16 * 150 = 2400, so row 1 lands at 2400 + 150 = 2550.
  EXPECT_EQ(entriesOf(1), (Entries{{2550, 2, 0}}));

  // The autosave is a JSON string, so it is parsed back and counted rather than compared as text.
  const rt::Dynamic autosave = BkG::save->data->get("autosave");
  ASSERT_TRUE(autosave.isString());
  auto saved = Song::parseJSONshit(autosave.asString());
  ASSERT_EQ(saved->notes.size(), 3u);
  EXPECT_EQ(saved->notes[0].sectionNotes.size(), 3u);
  EXPECT_EQ(saved->notes[1].sectionNotes.size(), 1u);
}

TEST_F(ChartingStateTest, AClickOnANoteDeletesItAndControlZPutsItBackInItsOwnLane) {
  ChartingState& charting = open(chartOf({{{450, 5, 300}, {900, 2}}}));
  // Row 3 is 450 / 150, so this click hits the first note; on an empty cell it would add one
  // instead.
  clickCell(5, 3);
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}}));
  const rt::Dynamic autosaveAfterDelete = BkG::save->data->get("autosave");
  ASSERT_TRUE(autosaveAfterDelete.isString()) << "a delete writes the autosave";
  EXPECT_EQ(Song::parseJSONshit(autosaveAfterDelete.asString())->notes[0].sectionNotes.size(), 1u);

  // Ctrl stays down across both taps of Z, since the key events are pushed separately and the
  // shortcut needs both keys.
  keyDown(SDLK_LCTRL);
  tap(SDLK_z);
  // The restored note goes to the end of the list, so the order differs from the chart that was
  // opened.
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}, {450, 5, 300}})) << "undo restores lane and sustain";
  // Undo works as a toggle here: the second one reverts the first instead of reaching further
  // back.
  tap(SDLK_z);
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}})) << "a second undo deletes it again";
  keyUp(SDLK_LCTRL);
  EXPECT_EQ(charting.curSection, 0);
}

TEST_F(ChartingStateTest, TheSelectedNotesSustainFollowsEQAndTheNoteTabStepper) {
  ChartingState& charting = open(chartOf({{{450, 5}, {900, 2}}}));
  keyDown(SDLK_LCTRL);
  clickCell(5, 3);  // Ctrl+click selects instead of deleting
  keyUp(SDLK_LCTRL);
  ASSERT_NE(charting.selectedNote(), nullptr);
  EXPECT_EQ(charting.selectedNote()->noteData, 5);
  // E lengthens the selected note by one step, 0 to 150. The first Q below takes that back and the
  // second must stop at 0 rather than reach -150.
  tap(SDLK_e);
  EXPECT_EQ(entriesOf(0), (Entries{{450, 5, 150}, {900, 2, 0}}));
  EXPECT_EQ(charting.curRenderedSustains->length, 1) << "a sustain bar is drawn";
  tap(SDLK_q);
  tap(SDLK_q);
  EXPECT_EQ(entriesOf(0), (Entries{{450, 5, 0}, {900, 2, 0}})) << "never below 0";

  // The stepper's tab has to be showing before its button can be clicked. The button's own
  // position is used as it is, while clickCell subtracts the camera's scroll.
  charting.UI_box->set_selected_tab_id("Note");
  frame();
  auto plus = charting.stepperSusLength->button_plus;
  click(static_cast<int>(plus->x + plus->get_width() / 2), static_cast<int>(plus->y + plus->get_height() / 2));
  EXPECT_EQ(entriesOf(0), (Entries{{450, 5, 75}, {900, 2, 0}})) << "half a step per click";

  // Without Ctrl the same click deletes the note. The stepper click after it must neither bring
  // the note back nor lengthen the one that remains.
  clickCell(5, 3);  // deleted: nothing is selected any more
  click(static_cast<int>(plus->x + plus->get_width() / 2), static_cast<int>(plus->y + plus->get_height() / 2));
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}}));
}

TEST_F(ChartingStateTest, NumberKeysAddAtTheSongPositionAndDeleteOnTheStrumLine) {
  open(chartOf({{}}));
  // Key 1 stands for lane 0 and key 6 for lane 5. The song position is still 0, so both notes get
  // time 0.
  keyDown(SDLK_1);
  keyUp(SDLK_1);
  EXPECT_EQ(entriesOf(0), (Entries{{0, 0, 0}}));
  tap(SDLK_6);
  EXPECT_EQ(entriesOf(0), (Entries{{0, 0, 0}, {0, 5, 0}}));
  // Key 6 deletes what lies on the strum line in lane 5, and only that.
  tap(SDLK_6);
  EXPECT_EQ(entriesOf(0), (Entries{{0, 0, 0}}));
}

TEST_F(ChartingStateTest, SectionKeysAndTheSectionTabEditTheShownSection) {
  // Three sections plus the appended one make the four that the end of this test counts.
  ChartingState& charting = open(chartOf({{{0, 0}, {300, 5}}, {}, {}}));
  tap(SDLK_d);
  ASSERT_EQ(charting.curSection, 1);
  clickButton("Section", "Copy last section");
  // Copied notes move by the distance between the sections: 0 + 2400 and 300 + 2400, lanes
  // unchanged.
  EXPECT_EQ(entriesOf(1), (Entries{{2400, 0, 0}, {2700, 5, 0}}));
  clickButton("Section", "Swap Section");
  // Swapping moves a note to the same place in the other half of the eight lanes: 0 becomes 4 and
  // 5 becomes 1. Times stay.
  EXPECT_EQ(entriesOf(1), (Entries{{2400, 4, 0}, {2700, 1, 0}}));

  auto box = charting.check_mustHitSection;
  // Five pixels in from the top left corner is enough to hit the box itself. The change must reach
  // the shown section and leave section 0 alone.
  click(static_cast<int>(box->x + 5), static_cast<int>(box->y + 5));
  EXPECT_FALSE(charting._song->notes[1].mustHitSection);
  EXPECT_TRUE(charting._song->notes[0].mustHitSection);

  auto plus = charting.stepperLength->button_plus;
  click(static_cast<int>(plus->x + plus->get_width() / 2), static_cast<int>(plus->y + plus->get_height() / 2));
  // One click on the stepper adds four steps, 16 to 20, and the grid is redrawn with 20 rows of 40
  // pixels.
  EXPECT_EQ(charting._song->notes[1].lengthInSteps, 20);
  EXPECT_DOUBLE_EQ(charting.gridBG->get_height(), 20 * 40);

  tap(SDLK_a);
  ASSERT_EQ(charting.curSection, 0);
  EXPECT_TRUE(charting.check_mustHitSection->checked) << "the tab shows the section moved to";
  clickButton("Section", "Clear Section");
  EXPECT_TRUE(entriesOf(0).empty());
  EXPECT_EQ(entriesOf(1).size(), 2u);

  // Past the last section nothing moves.
  keyDown(SDLK_LSHIFT);
  // Plain D went from section 0 to 1 above, but with Shift the jump aims past section 3. It is
  // dropped, not cut down to the last section.
  tap(SDLK_d);
  keyUp(SDLK_LSHIFT);
  EXPECT_EQ(charting.curSection, 0);
  // Going back from section 0 must not produce an index of -1.
  tap(SDLK_LEFT);
  EXPECT_EQ(charting.curSection, 0);
  EXPECT_EQ(charting._song->notes.size(), 4u);
}

// Each case opens a fresh editor, shifts by sections, steps and milliseconds, then compares the
// notes section by section. The owner of a section has to travel with it, which the mustHitSection
// checks follow.
TEST_F(ChartingStateTest, ShiftMovesEveryNoteAndRebuildsTheSections) {
  struct Case {
    const char* what;
    std::vector<std::vector<ChartNote>> chart;
    int sections, steps, ms;
    std::vector<Entries> notesAfter;
    size_t opponentSectionAfter;  // where the opponent's section 1 went
  };
  const std::vector<std::vector<ChartNote>> twoNotes = {{{0, 0}}, {{2550, 5}}, {}};
  // In the second case 0 - 100 is held at 0, while 2550 - 100 = 2450 stays in section 1, which
  // starts at 2400. In the third, 8 steps are 1200 ms, so 9000 becomes 10200; the four sections
  // end at 9600, so a fifth is needed.
  const Case cases[] = {
      {"one section later", twoNotes, 1, 0, 0, {{}, {{2400, 0, 0}}, {{4950, 5, 0}}, {}, {}}, 2},
      {"100 ms earlier, clamped at 0", twoNotes, 0, 0, -100, {{{0, 0, 0}}, {{2450, 5, 0}}, {}, {}}, 1},
      {"a note moved past the last section gets a section",
       {{{0, 0}, {9000, 1}}, {{2550, 5}}, {}}, 0, 8, 0,
       // The section made for it is the opponent's: the note changes half so the player still sings it.
       {{{1200, 0, 0}}, {{3750, 5, 0}}, {}, {}, {{10200, 5, 0}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto chart = chartOf(c.chart);
    // Section 1 is made the opponent's so that it can be told apart from its neighbours after the
    // rebuild.
    chart->notes[1].mustHitSection = false;
    ChartingState& charting = open(chart);
    charting.shiftNotes(c.sections, c.steps, c.ms);
    // This has to stop the case on a mismatch, because the loop and the index checks below rely on
    // the section count.
    ASSERT_EQ(charting._song->notes.size(), c.notesAfter.size());
    for (size_t i = 0; i < c.notesAfter.size(); ++i) EXPECT_EQ(entriesOf(static_cast<int>(i)), c.notesAfter[i]) << i;
    for (const Section& section : charting._song->notes) EXPECT_EQ(section.lengthInSteps, 16);
    EXPECT_FALSE(charting._song->notes[c.opponentSectionAfter].mustHitSection);
    EXPECT_TRUE(charting._song->notes[c.opponentSectionAfter - 1].mustHitSection);
  }
}

TEST_F(ChartingStateTest, ResetChartAndReloadJson) {
  ChartingState& charting = open(chartOf({{{0, 0}}, {{2550, 5}}}));
  // Moving off section 0 first makes the return to it after the reset visible.
  tap(SDLK_d);
  clickButton("Song", "Reset Chart");
  EXPECT_EQ(charting._song->notes.size(), 3u);
  EXPECT_TRUE(entriesOf(0).empty());
  EXPECT_TRUE(entriesOf(1).empty());
  EXPECT_EQ(charting.curSection, 0);

  // "Test" has a chart file in the pack; reloading it opens a new editor on it.
  clickButton("Song", "Reload JSON");
  frames(2);
  ChartingState& reloaded = current();
  // The fixture's reference keeps the old editor alive until current() replaces it, so the new one
  // cannot reuse its address. From here on only the address of the old editor is used.
  ASSERT_NE(&reloaded, &charting);
  auto file = Song::loadFromJson("test", "test");
  // The extra section is the one the editor appends when it opens; the file on its own does not
  // have it.
  EXPECT_EQ(reloaded._song->notes.size(), file->notes.size() + 1);
  EXPECT_EQ(reloaded._song->bpm, file->bpm);
}

TEST_F(ChartingStateTest, AssetsDropDownsShowTheListsAndWriteTheChosenLine) {
  auto chart = chartOf({{}});
  chart->stage = "no such stage";
  ChartingState& charting = open(chart);
  charting.UI_box->set_selected_tab_id("Assets");
  frame();
  std::vector<brindlekit::BkUIDropDownMenu*> menus;
  // The menus carry no names here, so they are told apart by their order on the tab. Reordering
  // them in the editor means reordering the indices below.
  for (const auto& member : *charting.UI_box->getTabGroup("Assets")->memberSlots()) {
    if (auto* menu = dynamic_cast<brindlekit::BkUIDropDownMenu*>(member.get())) menus.push_back(menu);
  }
  ASSERT_EQ(menus.size(), 5u) << "note style, third character, stage, player 1, player 2";
  EXPECT_EQ(menus[0]->get_selectedLabel(), std::optional<std::string>("normal"));
  EXPECT_EQ(menus[1]->get_selectedLabel(), std::optional<std::string>("duv"));
  EXPECT_EQ(menus[2]->get_selectedLabel(), std::optional<std::string>("stage")) << "an unknown value shows the first line";
  EXPECT_EQ(menus[3]->get_selectedLabel(), std::optional<std::string>("zov"));
  EXPECT_EQ(menus[4]->get_selectedLabel(), std::optional<std::string>("tolp"));
  EXPECT_EQ(menus[3]->list.size(), 22u) << "the whole roster";

  brindlekit::BkUIDropDownMenu& stage = *menus[2];
  auto header = stage.header->button;
  // The list must be opened through its header before a line in it can be clicked.
  click(static_cast<int>(header->x + header->get_width() / 2), static_cast<int>(header->y + header->get_height() / 2));
  ASSERT_TRUE(stage.isOpen());
  // The second line is picked because the first is already showing, so the choice is a visible
  // change.
  auto second = stage.list.at(1);
  click(static_cast<int>(second->x + second->get_width() / 2), static_cast<int>(second->y + second->get_height() / 2));
  EXPECT_EQ(charting._song->stage, std::optional<std::string>("brelling"));
  EXPECT_EQ(charting._song->player1, std::optional<std::string>("zov")) << "only the stage changed";
}

TEST_F(ChartingStateTest, TabWalksTheSongSectionAndNoteTabsAndNeverAssets) {
  ChartingState& charting = open(chartOf({{}}));
  EXPECT_EQ(charting.UI_box->get_selected_tab_id(), "Song");
  std::vector<std::string> shown;
  // Three presses make a full round back to Song. Shift+Tab then steps backwards from Song and
  // wraps to Note.
  for (int i = 0; i < 3; ++i) {
    tap(SDLK_TAB);
    shown.push_back(charting.UI_box->get_selected_tab_id());
  }
  keyDown(SDLK_LSHIFT);
  tap(SDLK_TAB);
  keyUp(SDLK_LSHIFT);
  shown.push_back(charting.UI_box->get_selected_tab_id());
  EXPECT_EQ(shown, (std::vector<std::string>{"Section", "Note", "Song", "Note"}));
}

TEST_F(ChartingStateTest, EnterPlaysTheEditedChartAndSevenInPlayReopensTheSameSection) {
  ChartingState& charting = open(chartOf({{}, {}, {}}));
  // Keeps the chart at hand for comparison after the editor that held it has been replaced, first
  // by play and then by a new editor.
  const rt::Ref<Song> chart = charting._song;
  tap(SDLK_d);
  tap(SDLK_d);
  clickCell(1, 2);
  tap(SDLK_RETURN);
  frames(2);
  auto* play = dynamic_cast<PlayState*>(game->_state.get());
  ASSERT_NE(play, nullptr) << "Enter leads to play";
  EXPECT_EQ(PlayState::SONG, chart);
  // The section survives the change of screen in this static, from which the next editor takes its
  // starting section.
  EXPECT_EQ(ChartingState::lastSection, 2);
  tap(SDLK_7);
  frames(2);
  ChartingState& again = current();
  EXPECT_EQ(again.curSection, 2);
  EXPECT_EQ(again._song, chart);
  // Section 2 starts at 2 * 2400 = 4800, and row 2 adds 300.
  EXPECT_EQ(entriesOf(2), (Entries{{4800 + 300, 1, 0}}));
}

TEST_F(ChartingStateTest, DamagedChartsOpenAndStayEditable) {
  struct Case {
    const char* what;
    rt::Ref<Song> chart;
    int32_t rememberedSection;
    // Counts the section appended on opening, so a chart without any ends up with 1.
    size_t sectionsAfterOpening;
  };
  // The note is stored in section 0, which ends at 2400, although its time of 5000 belongs to
  // section 2.
  auto farNote = chartOf({{{5000, 1}}});
  auto oddLanes = chartOf({{{150, 9}, {300, -1}}});
  // A step is derived by dividing by the tempo, so 0 must not reach the timing as it is; the loop
  // below checks that the step stays above 0.
  auto noTempo = chartOf({{{150, 2}}}, 0);
  auto silent = chartOf({{{150, 2}}});
  silent->needsVoices = false;
  auto outsideItsFolder = chartOf({{{150, 2}}});
  outsideItsFolder->song = "../../outside";
  const Case cases[] = {
      {"no sections", chartOf({}), 0, 1},
      {"a note far after its section", farNote, 0, 2},
      {"lanes outside 0-7", oddLanes, 0, 2},
      {"a tempo of 0", noTempo, 0, 2},
      {"a remembered section past the end", chartOf({{}, {}}), 7, 3},
      {"no voices", silent, 0, 2},
      {"a song name that leaves its folder", outsideItsFolder, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to be set before open(), as the editor picks its section while it is being created. Each
    // pass sets it again so that no case inherits the section of the one before.
    ChartingState::lastSection = c.rememberedSection;
    // Counted before opening, so that a note dropped while the chart is loaded shows up as well.
    size_t notesBefore = 0;
    for (const Section& s : c.chart->notes) notesBefore += s.sectionNotes.size();
    ChartingState& charting = open(c.chart);
    ASSERT_EQ(charting._song->notes.size(), c.sectionsAfterOpening);
    EXPECT_GE(charting.curSection, 0);
    EXPECT_LT(charting.curSection, static_cast<int32_t>(charting._song->notes.size()));
    EXPECT_GT(Conductor::stepCrochet, 0);
    // Lane 3, row 2 is empty in these charts, so the click adds a note; on an occupied cell it
    // would delete one and upset the count.
    clickCell(3, 2);
    tap(SDLK_SPACE);
    tap(SDLK_d);
    tap(SDLK_a);
    frames(3);
    EXPECT_EQ(&current(), &charting) << "the editor is still open";
    size_t notesAfter = 0;
    for (const Section& s : charting._song->notes) notesAfter += s.sectionNotes.size();
    EXPECT_EQ(notesAfter, notesBefore + 1) << "nothing lost, the click added one";
  }
}

// At 150 ms a step and 40 pixels a row the full bar would be about 26.7 million pixels tall. The
// drawn height is cut while the stored length is not.
TEST_F(ChartingStateTest, AHoldOfAHundredMillionMillisecondsIsDrawnAsFarAsTheViewReachesAndKept) {
  auto chart = Song::parseJSONshit(faulttest::text("chart-huge-sustain.json"));
  ChartingState& charting = open(chart);
  ASSERT_EQ(charting.curRenderedSustains->length, 1);
  const brindlekit::BkSprite& bar = *charting.curRenderedSustains->at(0);
  const Note& note = *charting.curRenderedNotes->at(0);
  EXPECT_DOUBLE_EQ(bar.y, note.y + 40) << "the bar starts one cell below its note";
  const double gridBottom = charting.gridBG->y + charting.gridBG->get_height();
  // The two limits leave a range: the bar ends more than half a window height below the grid, but
  // at most one whole height below it.
  EXPECT_GT(bar.y + bar.get_height(), gridBottom + BkG::height / 2.0) << "it runs on past what the view shows";
  EXPECT_LE(bar.y + bar.get_height(), gridBottom + BkG::height) << "but no further";
  // Leaving the section and coming back, then adding a note, would reveal a shortened length being
  // written back to the chart.
  tap(SDLK_d);
  tap(SDLK_a);
  clickCell(3, 2);
  EXPECT_EQ(entriesOf(0), (Entries{{1000, 0, 1e8}, {300, 3, 0}})) << "the hold itself is kept as it is";
}

TEST_F(ChartingStateTest, ADamagedOrMissingAutosaveIsRefusedAndAGoodOneReopensTheEditor) {
  ChartingState& charting = open(chartOf({{{150, 2}}}));
  // The whole chart as text, so that a refused autosave which changed any saved field would be
  // noticed.
  const std::string before = charting._song->toJson();
  // The first value is null, as when nothing was ever saved; the second is JSON cut off in the
  // middle of a word.
  for (const rt::Dynamic& stored : {rt::Dynamic(), rt::Dynamic("{\"song\": {\"notes\": [tru")}) {
    BkG::save->data->set("autosave", stored);
    clickButton("Song", "load autosave");
    frames(2);
    EXPECT_EQ(&current(), &charting);
    EXPECT_EQ(charting._song->toJson(), before);
  }
  // This edit writes a fresh autosave over the damaged one, which is what makes the next load
  // succeed. Row 4 is 600 ms.
  clickCell(4, 4);
  clickButton("Song", "load autosave");
  frames(2);
  ChartingState& reopened = current();
  EXPECT_NE(&reopened, &charting);
  // entriesOf reads through the fixture's reference, which current() has just pointed at the
  // reopened editor.
  EXPECT_EQ(entriesOf(0), (Entries{{150, 2, 0}, {600, 4, 0}}));
}

}  // namespace
}  // namespace beatwick::test

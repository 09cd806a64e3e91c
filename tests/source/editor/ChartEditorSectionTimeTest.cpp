// Where the chart editor puts sections and notes in time, through a running
// game: a shift files every note by the tempo map and keeps who sings it, and
// CONTROL+Z takes it back; a section starts where play starts it; the editor
// reopened on a section waits there with the music; a 999-step section draws
// its whole grid; every lane's note shows its own arrow; CONTROL alone (not
// CONTROL+Z) toggles snapping and fast CONTROL+Z taps each count; a section
// read without "altAnim" is written back with null.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using Entries = std::vector<std::vector<double>>;

// A note as play hears it: its time, its direction and whether the player sings it.
using Heard = std::tuple<double, int32_t, bool>;

class ChartEditorSectionTimeTest : public EditorTest {
 protected:
  // Every note of the chart as play hears it, in time order.
  std::vector<Heard> heard() const {
    std::vector<Heard> notes;
    for (const Section& section : editor->_song->notes) {
      for (const SectionNote& n : section.sectionNotes) {
        notes.emplace_back(n.strumTime, n.noteData % 4, section.mustHitSection != (n.noteData > 3));
      }
    }
    std::sort(notes.begin(), notes.end());
    return notes;
  }
  // Each section's entries, sorted: the order inside a section means nothing to play.
  std::vector<Entries> sortedSections() const {
    std::vector<Entries> sections;
    for (size_t i = 0; i < editor->_song->notes.size(); ++i) {
      Entries entries = entriesOf(static_cast<int>(i));
      std::sort(entries.begin(), entries.end());
      sections.push_back(entries);
    }
    return sections;
  }
  void shiftBySteps(int steps) {
    editor->stepperShiftNoteDialstep->set_value(steps);
    clickButton("Song", "Shift");
  }
  void controlZ() {
    keyDown(SDLK_LCTRL);
    tap(SDLK_z);
    keyUp(SDLK_LCTRL);
  }
  static std::string animName(const Note& note) {
    const auto& anim = note.animation->get_curAnim();
    return anim && anim->name ? *anim->name : "";
  }
};

// 150 bpm (100 ms steps), section 4 at 300 bpm (50 ms steps) until the end;
// owners alternate; notes on steps 0, 5 and 15 of each section, lanes of both halves.
rt::Ref<Song> chartWithATempoChange() {
  auto chart = makeChart("Test", 150, {{}, {}, {}, {}, {}, {}, {}});
  double start = 0;
  for (size_t i = 0; i < chart->notes.size(); ++i) {
    Section& section = chart->notes[i];
    section.mustHitSection = i % 2 == 0;
    if (i == 4) {
      section.changeBPM = true;
      section.bpm = 300;
    }
    const double step = i >= 4 ? 50 : 100;
    for (const int k : {0, 5, 15}) {
      section.sectionNotes.push_back(SectionNote{start + k * step, static_cast<int32_t>((k + i) % 8), 0, {}, std::nullopt});
    }
    start += 16 * step;
  }
  return chart;
}

TEST_F(ChartEditorSectionTimeTest, ShiftFilesNotesByTheTempoMapKeepsTheirSingersAndIsUndone) {
  ChartingState& charting = open(chartWithATempoChange());
  const std::vector<Entries> before = sortedSections();
  const std::vector<Heard> heardBefore = heard();
  ASSERT_EQ(heardBefore.size(), 21u);

  shiftBySteps(1);
  std::vector<Heard> expected;
  for (auto [time, direction, player] : heardBefore) expected.emplace_back(time + 100, direction, player);
  EXPECT_EQ(heard(), expected) << "every note 100 ms later, sung by the same side";
  // Each note lies in the section the tempo map times it in.
  for (int32_t i = 0; i < static_cast<int32_t>(charting._song->notes.size()); ++i) {
    for (const SectionNote& n : charting._song->notes[static_cast<size_t>(i)].sectionNotes) {
      EXPECT_GE(n.strumTime, charting.sectionStartTimeOf(i)) << "section " << i;
      EXPECT_LT(n.strumTime, charting.sectionStartTimeOf(i + 1)) << "section " << i;
    }
  }
  EXPECT_EQ(entriesOf(4).front(), (std::vector<double>{6400, 6, 0}))
      << "step 15 of section 3 moved into the next, the player's, and changed half: the opponent sings it";
  EXPECT_TRUE(charting._song->notes[4].changeBPM) << "the tempo change stays on its section";

  shiftBySteps(-1);
  EXPECT_EQ(sortedSections(), before) << "back: every note in its section, lane and time";

  // A shift is taken back by CONTROL+Z, as it was, and the autosave with it.
  const std::string saved = charting._song->toJson();
  charting.stepperShiftNoteDialstep->set_value(0);
  charting.stepperShiftNoteDial->set_value(2);
  clickButton("Song", "Shift");
  ASSERT_EQ(charting._song->notes.size(), 10u) << "two sections in front of the eight";
  click(1100, 650);  // off the panel: the keys are the editor's
  controlZ();
  EXPECT_EQ(charting._song->toJson(), saved);
  EXPECT_EQ(BkG::save->data->get("autosave").asString(), saved);
}

TEST_F(ChartEditorSectionTimeTest, ATempoEditLeavesEveryNoteAtItsTime) {
  ChartingState& charting = open(chartWithATempoChange());
  for (int i = 0; i < 4; ++i) tap(SDLK_d);
  ASSERT_EQ(charting.curSection, 4) << "the section with the tempo change";
  const std::vector<Entries> before = sortedSections();
  struct Edit {
    const char* tab;
    const char* stepper;
    double value;
    std::function<bool()> took;  // the edit reached the chart
  };
  const Edit edits[] = {
      {"Song", "song_bpm", 120, [&] { return charting._song->bpm == 120; }},
      {"Section", "section_bpm", 240, [&] { return charting._song->notes[4].bpm == std::optional<double>(240); }},
      {"Section", "section_length", 20, [&] { return charting._song->notes[4].lengthInSteps == 20; }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.stepper);
    rt::Ref<brindlekit::BkUINumericStepper> stepper;
    for (const auto& member : *charting.UI_box->getTabGroup(edit.tab)->memberSlots()) {
      auto* s = dynamic_cast<brindlekit::BkUINumericStepper*>(member.get());
      if (s && s->name == std::optional<std::string>(edit.stepper)) stepper = rt::Ref<brindlekit::BkUINumericStepper>(s);
    }
    ASSERT_TRUE(stepper);
    stepper->set_value(edit.value);
    charting.getEvent(brindlekit::BkUINumericStepper::CHANGE_EVENT, rt::Dynamic(stepper), rt::Dynamic());
    frame();
    ASSERT_TRUE(edit.took());
    EXPECT_EQ(sortedSections(), before) << "times, lanes and sections as they were";
    EXPECT_EQ(charting.curSection, 4) << "the section shown stays shown";
  }
}

TEST_F(ChartEditorSectionTimeTest, ASectionStartsWherePlayStartsIt) {
  // Section 0 is 20 steps long; section 4 changes to 300 bpm. At 100 ms a
  // step the change falls at 2000 + 3 * 1600 = 6800 ms.
  auto chart = makeChart("Test", 150, {{}, {}, {}, {}, {}, {}});
  chart->notes[0].lengthInSteps = 20;
  chart->notes[4].changeBPM = true;
  chart->notes[4].bpm = 300;
  Conductor::mapBPMChanges(*chart);
  ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
  EXPECT_EQ(Conductor::bpmChangeMap[0].songTime, 6800) << "play's tempo map";
  ChartingState& charting = open(chart);
  EXPECT_EQ(charting.sectionStartTimeOf(1), 2000);
  EXPECT_EQ(charting.sectionStartTimeOf(4), 6800);
  EXPECT_EQ(charting.sectionStartTimeOf(5), 6800 + 16 * 50);
  for (int i = 0; i < 4; ++i) tap(SDLK_d);
  ASSERT_EQ(charting.curSection, 4);
  clickCell(1, 0);
  clickCell(2, 4);
  EXPECT_EQ(entriesOf(4), (Entries{{6800, 1, 0}, {7000, 2, 0}})) << "placed on the rows play hears them on";
  // The 20-step section shows 20 rows of one step each.
  tap(SDLK_a);
  tap(SDLK_a);
  tap(SDLK_a);
  tap(SDLK_a);
  ASSERT_EQ(charting.curSection, 0);
  EXPECT_EQ(charting.gridHeight(), 20 * 40);
  clickCell(3, 19);
  EXPECT_EQ(entriesOf(0), (Entries{{1900, 3, 0}}));
}

TEST_F(ChartEditorSectionTimeTest, A999StepSectionDrawsItsWholeGridInPieces) {
  auto chart = makeChart("Test", 150, {{{0, 0}, {99800, 6}}});
  chart->notes[0].lengthInSteps = 999;
  ChartingState& charting = open(chart);
  EXPECT_EQ(charting.gridHeight(), 999 * 40);
  // Pieces of at most 48 rows one under the other, the grid's whole height, squares in step.
  double bottom = charting.gridBG->y + charting.gridBG->get_height();
  EXPECT_EQ(charting.gridBG->get_height(), 48 * 40);
  int shown = 0;
  for (int32_t i = 0; i < charting.gridPieces->length; ++i) {
    const brindlekit::BkSprite& piece = *charting.gridPieces->at(i);
    if (!piece.visible) continue;
    ++shown;
    EXPECT_EQ(piece.y, bottom) << "piece " << i;
    EXPECT_LE(piece.get_height(), 48 * 40) << "piece " << i;
    bottom = piece.y + piece.get_height();
  }
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(bottom, charting.gridBG->y + 999 * 40);
  ASSERT_EQ(charting.curRenderedNotes->length, 2);
  EXPECT_EQ(charting.curRenderedNotes->at(1)->y, charting.gridBG->y + 998 * 40) << "on the last row";
  // Back to a short section: only the top piece shows.
  charting._song->notes[0].lengthInSteps = 16;
  charting.updateGrid();
  for (int32_t i = 0; i < charting.gridPieces->length; ++i) EXPECT_FALSE(charting.gridPieces->at(i)->visible);
  EXPECT_EQ(charting.gridHeight(), 16 * 40);
}

TEST_F(ChartEditorSectionTimeTest, EveryLanesNoteIsDrawnWithItsOwnArrow) {
  const char* const colors[] = {"purple", "blue", "green", "red"};
  ChartingState& charting = open(makeChart("Test", 150, {{{0, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 4}, {500, 5},
                                                         {600, 6}, {700, 7}},
                                                        {{1600, 7}, {1700, 6}, {1800, 5}, {1900, 4}}}));
  for (const int section : {0, 1, 0}) {
    while (charting.curSection < section) tap(SDLK_d);
    while (charting.curSection > section) tap(SDLK_a);
    const auto& notes = charting._song->notes[static_cast<size_t>(section)].sectionNotes;
    ASSERT_EQ(charting.curRenderedNotes->length, static_cast<int32_t>(notes.size()));
    for (size_t i = 0; i < notes.size(); ++i) {
      const Note& drawn = *charting.curRenderedNotes->at(static_cast<int32_t>(i));
      EXPECT_EQ(animName(drawn), std::string(colors[notes[i].noteData % 4]) + "Scroll")
          << "section " << section << ", lane " << notes[i].noteData;
    }
  }
}

TEST_F(ChartEditorSectionTimeTest, OnlyControlOnItsOwnTogglesSnapping) {
  ChartingState& charting = open(makeChart("Test", 150, {{{300, 1}}}));
  ASSERT_TRUE(charting.doSnapShit);
  tap(SDLK_LCTRL);
  EXPECT_FALSE(charting.doSnapShit) << "CONTROL tapped alone";
  tap(SDLK_LCTRL);
  EXPECT_TRUE(charting.doSnapShit);
  // CONTROL held for CONTROL+Z (and for CONTROL+click, selecting) leaves it.
  clickCell(5, 8);
  controlZ();
  EXPECT_TRUE(charting.doSnapShit);
  EXPECT_EQ(entriesOf(0), (Entries{{300, 1, 0}})) << "the undo took the note back";
  keyDown(SDLK_LCTRL);
  clickCell(1, 3);
  keyUp(SDLK_LCTRL);
  EXPECT_TRUE(charting.doSnapShit);
}

TEST_F(ChartEditorSectionTimeTest, FastControlZTapsEachCount) {
  // Taps faster than the frames: two or three CONTROL+Z in one frame.
  for (const int taps : {1, 2, 3, 16}) {
    SCOPED_TRACE(::testing::Message() << taps << " taps in one frame");
    open(makeChart("Test", 150, {{{300, 1}, {600, 2}}}));
    clickCell(1, 3);
    ASSERT_EQ(entriesOf(0), (Entries{{600, 2, 0}}));
    keyDown(SDLK_LCTRL);
    for (int i = 0; i < taps; ++i) {
      sdl::push(sdl::key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
      sdl::push(sdl::key(SDL_KEYUP, SDLK_z, KMOD_LCTRL));
    }
    frames(2 * taps + 2);
    keyUp(SDLK_LCTRL);
    // Each undo puts the note back or takes it away again.
    EXPECT_EQ(entriesOf(0).size(), taps % 2 == 1 ? 2u : 1u);
    editor = nullptr;
  }
}

TEST_F(ChartEditorSectionTimeTest, TheAlternateAnimationBoxIsInsideItsPanelAndAnAbsentFlagIsWrittenAsNull) {
  const std::string json =
      R"({"song":{"song":"Test","bpm":150,"speed":1,"needsVoices":false,"notes":[)"
      R"({"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[]},)"
      R"({"lengthInSteps":16,"mustHitSection":true,"altAnim":true,"sectionNotes":[]}]}})";
  ChartingState& charting = open(Song::parseJSONshit(json));
  const std::string written = charting._song->toJson();
  EXPECT_NE(written.find(R"("altAnim":null)"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("altAnim":true)"), std::string::npos) << written;
  charting.UI_box->set_selected_tab_id("Section");
  frame();
  const auto& box = *charting.check_altAnim;
  EXPECT_LE(box.y + box.get_height(), charting.UI_box->y + charting.UI_box->get_height()) << "above the panel's bottom";
  EXPECT_FALSE(box.checked) << "an absent flag reads as unticked";
  click(static_cast<int>(box.box->x + 5), static_cast<int>(box.box->y + 5));
  EXPECT_EQ(charting._song->notes[0].altAnim, std::optional<bool>(true));
}

class ChartEditorReopenTest : public ChartEditorSectionTimeTest {
 protected:
  bool withSongs() const override { return true; }
};

TEST_F(ChartEditorReopenTest, ReopenedOnASectionTheMusicAndTheStrumLineWaitThere) {
  // 300 bpm: 800 ms sections, section 3 from 2400 ms.
  ChartingState::lastSection = 3;
  ChartingState& charting = open(makeChart("Test", 300, {{}, {}, {}, {}, {}}));
  ASSERT_EQ(charting.curSection, 3);
  ASSERT_TRUE(BkG::sound->music);
  EXPECT_EQ(BkG::sound->music->get_time(), 2400);
  EXPECT_EQ(charting.vocals->get_time(), 2400);
  EXPECT_EQ(charting.strumLine->y, charting.gridBG->y) << "on the section's first row";
  EXPECT_NE(charting.bpmTxt->text.find("2.4 / "), std::string::npos) << charting.bpmTxt->text;
  tap(SDLK_1);
  EXPECT_EQ(entriesOf(3), (Entries{{2400, 0, 0}})) << "a key's note lands in the section shown";
  ASSERT_EQ(charting.curRenderedNotes->length, 1);
  EXPECT_EQ(charting.curRenderedNotes->at(0)->y, charting.gridBG->y);
}

TEST_F(ChartEditorReopenTest, ASectionMadeShorterThanThePositionStaysShown) {
  // 300 bpm, 50 ms a step: the position 18 steps into a 32-step section 0.
  auto chart = makeChart("Test", 300, {{}, {}, {}});
  chart->notes[0].lengthInSteps = 32;
  ChartingState& charting = open(chart);
  BkG::sound->music->set_time(900);
  frame();
  charting.stepperLength->set_value(16);
  charting.getEvent(brindlekit::BkUINumericStepper::CHANGE_EVENT, rt::Dynamic(charting.stepperLength), rt::Dynamic());
  frames(3);
  EXPECT_EQ(charting.curSection, 0) << "the section edited stays shown";
  EXPECT_EQ(BkG::sound->music->get_time(), 100) << "at step 18 modulo 16, where the strum line is drawn";
}

}  // namespace
}  // namespace beatwick::test

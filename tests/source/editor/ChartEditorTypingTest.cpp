// Typing into the chart editor's panel through a running game, as a charter
// types: a number typed into a stepper is the number typed once it is
// entered (ENTER or a click elsewhere), one that is no number is refused,
// and the song name field takes text but no control keys, going into the
// autosave when the charter leaves it.
#include <gtest/gtest.h>

#include "brindlekit/util/BkSave.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkUINumericStepper;

class ChartEditorTypingTest : public EditorTest {
 protected:
  // 100 beats per minute: 150 ms a step, 2400 ms a 16-step section.
  static rt::Ref<Song> chartOf(const std::vector<std::vector<ChartNote>>& sections) {
    return makeChart("Test", 100, sections);
  }
  // A click in the middle of a panel widget (the panel is fixed on screen).
  void clickOn(const brindlekit::BkSprite& widget) {
    click(static_cast<int>(widget.x + widget.get_width() / 2), static_cast<int>(widget.y + widget.get_height() / 2));
  }
  void type(const std::string& keys) {
    for (char c : keys) tap(static_cast<SDL_Keycode>(c));
  }
  void chord(SDL_Keycode modifier, uint16_t mod, SDL_Keycode key) {
    keyDown(modifier);
    sdl::push(sdl::key(SDL_KEYDOWN, key, mod));
    frame();
    sdl::push(sdl::key(SDL_KEYUP, key, mod));
    frame();
    keyUp(modifier);
  }
  // Clears the stepper's field and types `text` into it, with the stepper's tab shown.
  void typeInto(const std::string& tab, BkUINumericStepper& stepper, const std::string& text) {
    editor->UI_box->set_selected_tab_id(tab);
    frame();
    auto& field = static_cast<brindlekit::BkInputText&>(*stepper.text_field);
    clickOn(field);
    ASSERT_TRUE(field.hasFocus) << tab << ": the field is where it is drawn";
    tap(SDLK_END);
    while (!field.text.empty()) tap(SDLK_BACKSPACE);
    type(text);
  }
  BkUINumericStepper* stepperNamed(const std::string& tab, const std::string& name) {
    for (const auto& member : *editor->UI_box->getTabGroup(tab)->memberSlots()) {
      auto* stepper = dynamic_cast<BkUINumericStepper*>(member.get());
      if (stepper && stepper->name == name) return stepper;
    }
    return nullptr;
  }
  rt::Ref<Song> autosaved() const { return Song::parseJSONshit(BkG::save->data->get("autosave").asString()); }
};

TEST_F(ChartEditorTypingTest, ANumberTypedIntoAStepperIsTheNumberTypedOnceEntered) {
  struct Case {
    const char* tab;
    std::function<BkUINumericStepper*(ChartingState&)> stepper;
    std::string typed;
    bool byEnter;  // else by a click beside the panel
    double value;
    std::function<double(const Song&)> inChart;  // where the editor keeps it; none: only the stepper
  };
  const std::vector<Case> cases = {
      {"Section", [](ChartingState& c) { return c.stepperLength.get(); }, "20", true, 20,
       [](const Song& s) { return s.notes[0].lengthInSteps; }},
      {"Song", [this](ChartingState&) { return stepperNamed("Song", "song_bpm"); }, "150", true, 150,
       [](const Song& s) { return s.bpm; }},
      {"Song", [this](ChartingState&) { return stepperNamed("Song", "song_speed"); }, "0.5", false, 0.5,
       [](const Song& s) { return s.speed; }},
      {"Song", [](ChartingState& c) { return c.stepperShiftNoteDialms.get(); }, "0.25", true, 0.25, nullptr},
      {"Section", [](ChartingState& c) { return c.stepperSectionBPM.get(); }, "150", false, 150,
       [](const Song& s) { return s.notes[0].bpm.value_or(0); }},
      {"Section", [](ChartingState& c) { return c.stepperCopy.get(); }, "3", true, 3, nullptr},
      // Clamped when entered, not on the first digit: 2 is no length of a section.
      {"Section", [](ChartingState& c) { return c.stepperLength.get(); }, "2", true, 4,
       [](const Song& s) { return s.notes[0].lengthInSteps; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.typed);
    ChartingState& charting = open(chartOf({{{450, 5}}, {}}));
    BkUINumericStepper* stepper = c.stepper(charting);
    ASSERT_TRUE(stepper);
    typeInto(c.tab, *stepper, c.typed);
    EXPECT_EQ(stepper->text_field->text, c.typed) << "while typing the field shows what was typed";
    if (c.byEnter) {
      tap(SDLK_RETURN);
    } else {
      click(1100, 650);  // beside the panel, off the grid
    }
    EXPECT_EQ(stepper->value, c.value);
    if (c.inChart) {
      EXPECT_EQ(c.inChart(*charting._song), c.value);
      EXPECT_EQ(c.inChart(*autosaved()), c.value) << "the autosave holds it";
    }
    ASSERT_EQ(entriesOf(0).size(), 1u) << "the digits added no notes";
    EXPECT_EQ(entriesOf(0)[0][1], 5);
    EXPECT_EQ(entriesOf(0)[0][0], 450) << "the note keeps its time, whatever the tempo";
    editor = nullptr;
  }
}

TEST_F(ChartEditorTypingTest, AnEntryThatIsNoNumberIsRefusedWithTheOldValueBack) {
  ChartingState& charting = open(chartOf({{}}));
  for (const std::string typed : {"12abc", "-", "1..5"}) {
    SCOPED_TRACE(typed);
    typeInto("Section", *charting.stepperLength, typed);
    tap(SDLK_RETURN);
    EXPECT_EQ(charting.stepperLength->text_field->text, "16");
    EXPECT_EQ(charting.stepperLength->value, 16);
    EXPECT_EQ(charting._song->notes[0].lengthInSteps, 16);
  }
}

TEST_F(ChartEditorTypingTest, TheSongNameTakesNoControlKeysAndReachesTheAutosaveOnLeaving) {
  ChartingState& charting = open(chartOf({{{450, 5}}}));
  brindlekit::BkInputText& name = *charting.typingShit;
  clickOn(name);
  ASSERT_TRUE(name.hasFocus);
  tap(SDLK_END);
  tap(SDLK_TAB);
  chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_z);
  chord(SDLK_LALT, KMOD_LALT, SDLK_q);
  EXPECT_EQ(name.text, "Test");
  EXPECT_EQ(charting._song->song, "Test");
  EXPECT_EQ(entriesOf(0), (std::vector<std::vector<double>>{{450, 5, 0}})) << "CONTROL+Z in the field undid nothing";
  EXPECT_EQ(charting.UI_box->get_selected_tab_id(), "Song") << "TAB stayed in the field";

  const rt::Dynamic before = BkG::save->data->get("autosave");
  type("o");
  EXPECT_EQ(charting._song->song, "Testo");
  EXPECT_EQ(BkG::save->data->get("autosave").toString(), before.toString()) << "no autosave per key";
  click(1100, 650);
  EXPECT_FALSE(name.hasFocus);
  EXPECT_EQ(autosaved()->song, "Testo") << "leaving the field wrote the name";
}

}  // namespace
}  // namespace beatwick::test

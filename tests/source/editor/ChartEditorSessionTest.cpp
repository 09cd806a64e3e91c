// The chart editor as a charter works in it for a while, through a running
// game with platform mouse and key events: notes before the song's start
// deleted like any other, one delete taking one note, typing into the panel's
// fields without the editor's keys acting, long names that scroll, saves and
// refused names that say so on screen, and memory that stays flat over many
// section changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/SoftwareStageRenderer.h"
#include "tests/assetpack/GoldenImage.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "tests/host/ScopedEnv.h"
#include "tests/source/editor/EditorTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using hosttest::ScopedEnv;
using Entries = std::vector<std::vector<double>>;

// 100 beats per minute: 150 ms a step, 2400 ms a 16-step section.
rt::Ref<Song> chartOf(const std::vector<std::vector<ChartNote>>& sections) { return makeChart("Test", 100, sections); }

class ChartEditorSessionTest : public EditorTest {
 protected:
  // A click in the middle of a panel widget (the panel is fixed on screen).
  void clickOn(const brindlekit::BkSprite& widget, double dx = -1) {
    const double x = dx < 0 ? widget.x + widget.get_width() / 2 : widget.x + dx;
    click(static_cast<int>(x), static_cast<int>(widget.y + widget.get_height() / 2));
  }
  void type(const std::string& keys) {
    for (char c : keys) tap(static_cast<SDL_Keycode>(c));
  }
  // The window's pixels in the rectangle (x, y, width, height), as the CPU renderer draws the stage.
  rt::Ref<display::BitmapData> shoot(int x, int y, int width, int height) {
    display::SoftwareStageRenderer renderer;
    renderer.render(*stage, 1280, 720, 0, *app->window());
    auto shot = rt::make<display::BitmapData>(width, height, false, 0xFF000000u);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        shot->setPixel32(column, row, 0xFF000000u | renderer.frame()->getPixel32(x + column, y + row));
      }
    }
    return shot;
  }
  std::string message() const { return editor->messageText->visible ? editor->messageText->text : std::string(); }
  // Frames until the save dialog has reported (its helper runs beside the game).
  void awaitSave() {
    for (int i = 0; i < 2000 && editor->_file; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(editor->_file) << "the dialog reported";
  }
  hosttest::TempDir scratch;
};

TEST_F(ChartEditorSessionTest, ANoteBeforeTheSongsStartIsDeletedByAClickAndByItsKey) {
  ChartingState& charting = open(chartOf({{{-50, 0}, {900, 2}}}));
  ASSERT_EQ(charting.curRenderedNotes->length, 2);
  ASSERT_LT(charting.curRenderedNotes->at(0)->y, 0) << "drawn above the grid, over its first row";
  click(screenX(20), screenY(5));
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}}));

  charting._song->notes[0].sectionNotes.insert(charting._song->notes[0].sectionNotes.begin(), SectionNote{-50, 0, 0, {}, std::nullopt});
  charting.updateGrid();
  ASSERT_DOUBLE_EQ(Conductor::songPosition, 0) << "the strum line is at the top of the grid";
  tap(SDLK_1);
  EXPECT_EQ(entriesOf(0), (Entries{{900, 2, 0}})) << "key 1 took it away and added nothing";
  EXPECT_EQ(&current(), &charting);
}

TEST_F(ChartEditorSessionTest, ADeleteTakesTheNoteItPointsAtAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void()> act;
    Entries after;
  };
  // Two notes at 0 ms, one in each half; the strum line lies over both.
  const std::vector<Case> cases = {
      {"a click on the player's note", [this] { clickCell(1, 0); }, {{0, 5, 0}}},
      {"a click on the opponent's note", [this] { clickCell(5, 0); }, {{0, 1, 0}}},
      {"key 2", [this] { tap(SDLK_2); }, {{0, 5, 0}}},
      {"key 6 over its note deletes instead of stacking", [this] { tap(SDLK_6); }, {{0, 1, 0}}},
      {"key 3 over no note adds one", [this] { tap(SDLK_3); }, {{0, 1, 0}, {0, 5, 0}, {0, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(chartOf({{{0, 1}, {0, 5}}}));
    c.act();
    EXPECT_EQ(entriesOf(0), c.after);
  }
}

TEST_F(ChartEditorSessionTest, EveryEditIsInTheAutosave) {
  ChartingState& charting = open(chartOf({{{450, 5}, {900, 2}}}));
  const auto autosaved = [] { return Song::parseJSONshit(BkG::save->data->get("autosave").asString()); };
  clickCell(5, 3);
  ASSERT_TRUE(BkG::save->data->get("autosave").isString()) << "a delete is saved";
  EXPECT_EQ(autosaved()->notes[0].sectionNotes.size(), 1u);
  keyDown(SDLK_LCTRL);
  clickCell(2, 6);
  keyUp(SDLK_LCTRL);
  tap(SDLK_e);
  EXPECT_EQ(autosaved()->notes[0].sectionNotes[0].sustainLength, 150) << "a hold length is saved";
  clickButton("Section", "Swap Section");
  EXPECT_EQ(autosaved()->notes[0].sectionNotes[0].noteData, 6) << "a section change is saved";
  clickOn(*charting.stepperLength->button_plus);
  EXPECT_EQ(autosaved()->notes[0].lengthInSteps, 20);
}

TEST_F(ChartEditorSessionTest, ATempoTypedIntoTheSectionTabChangesTheTempoAndNothingElse) {
  ChartingState& charting = open(chartOf({{{450, 5}}, {}}));
  charting.UI_box->set_selected_tab_id("Section");
  frame();
  const bool mutedBefore = BkG::sound->muted;
  const double volumeBefore = BkG::sound->volume;
  auto& field = *charting.stepperSectionBPM->text_field;
  ASSERT_EQ(field.text, "100");
  clickOn(field);
  ASSERT_TRUE(static_cast<brindlekit::BkInputText&>(field).hasFocus) << "the field is where it is drawn";
  tap(SDLK_END);
  for (int i = 0; i < 3; ++i) tap(SDLK_BACKSPACE);
  type("150");
  tap(SDLK_RETURN);
  tap(SDLK_TAB);
  frames(2);

  EXPECT_EQ(&current(), &charting) << "Enter did not leave for play";
  EXPECT_EQ(field.text, "150");
  EXPECT_EQ(charting._song->notes[0].bpm, std::optional<double>(150));
  EXPECT_EQ(entriesOf(0), (Entries{{450, 5, 0}})) << "1 and 5 added no notes";
  EXPECT_EQ(entriesOf(1), Entries{});
  EXPECT_EQ(charting.curSection, 0);
  EXPECT_EQ(charting.UI_box->get_selected_tab_id(), "Section") << "TAB stayed in the field";
  EXPECT_EQ(BkG::sound->muted, mutedBefore) << "0 did not mute the game";
  EXPECT_EQ(BkG::sound->volume, volumeBefore);

  // Out of the field the keys are the editor's again, the volume keys the game's.
  click(1100, 650);  // beside the panel, off the grid
  tap(SDLK_TAB);
  EXPECT_EQ(charting.UI_box->get_selected_tab_id(), "Note");
  EXPECT_EQ(BkG::sound->volumeUpKeys.empty(), false);
}

TEST_F(ChartEditorSessionTest, ALongSongNameScrollsSoTheCaretStaysInTheField) {
  ChartingState& charting = open(chartOf({{}}));
  brindlekit::BkInputText& name = *charting.typingShit;
  clickOn(name);
  ASSERT_TRUE(name.hasFocus);
  tap(SDLK_END);
  const std::string typed = "andalongersongnamethanthefieldshows";
  type(typed);
  ASSERT_EQ(charting._song->song, "Test" + typed);
  EXPECT_GT(name.get_scrollH(), 0) << "the text scrolled";
  EXPECT_GE(name.caret->x, name.x);
  EXPECT_LE(name.caret->x + name.caret->get_width(), name.x + name.get_width()) << "the caret is inside the field";
  // Drawn while the caret blinks on, the pointer away: the field's end, the caret after its last letter.
  moveTo(1100, 650);
  name.caret->visible = true;
  frame();
  name.caret->visible = true;
  auto shot = shoot(static_cast<int>(name.x) - 4, static_cast<int>(name.y) - 4, static_cast<int>(name.get_width()) + 8,
                    static_cast<int>(name.get_height()) + 8);
  std::vector<uint32_t> pixels;
  for (int row = 0; row < shot->height(); ++row) {
    for (int column = 0; column < shot->width(); ++column) pixels.push_back(shot->getPixel32(column, row) & 0xFFFFFF);
  }
  assetpack_test::expectMatchesGoldenImage(pixels, *shot, assetpack_test::goldenImagePath("chart_editor_long_song_name.png"));

  // A click places the caret on the letter under the pointer, scroll included.
  const auto boundaries = name.getCharBoundaries(name.get_length() - 3);
  ASSERT_TRUE(boundaries);
  const double letterOnScreen = name.x + boundaries->x - 2 - name.get_scrollH() + boundaries->width / 2;
  click(static_cast<int>(letterOnScreen), static_cast<int>(name.y + name.get_height() / 2));
  EXPECT_EQ(name.caretIndex, name.get_length() - 3);
}

TEST_F(ChartEditorSessionTest, AFailedSaveAndARefusedNameSayWhyOnScreenAndTheEditorStays) {
  ChartingState& charting = open(chartOf({{{450, 5}}}));
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
  {
    ScopedEnv noHelpers("PATH", scratch.path().string());
    clickButton("Song", "Save");
    awaitSave();
    EXPECT_NE(message().find("Not saved"), std::string::npos) << message();
  }
  {
    // A helper that names a file in a folder that is not there.
    scratch.write("bin/zenity", "#!/bin/sh\necho '" + scratch.file("missing/folder/chart.json") + "'\n");
    chmod(scratch.file("bin/zenity").c_str(), 0755);
    ScopedEnv path("PATH", scratch.file("bin"));
    clickButton("Song", "Save");
    awaitSave();
    EXPECT_NE(message().find("Not saved"), std::string::npos) << message();
    scratch.write("bin/zenity", "#!/bin/sh\nexit 1\n");  // the user closed the dialog
    clickButton("Song", "Save");
    awaitSave();
    EXPECT_EQ(message(), "Not saved: the save was cancelled");
    scratch.write("bin/zenity", "#!/bin/sh\necho '" + scratch.file("chart.json") + "'\n");
    clickButton("Song", "Save");
    awaitSave();
    EXPECT_EQ(message(), "Saved to " + scratch.file("chart.json"));
    EXPECT_EQ(scratch.read("chart.json"), charting._song->toJson());
  }
  for (const char* name : {"../escape", "a/b", "/etc/chart"}) {
    SCOPED_TRACE(name);
    charting.typingShit->set_text(name);
    for (const char* button : {"Reload Audio", "Save"}) {
      charting.messageText->visible = false;
      clickButton("Song", button);
      EXPECT_NE(message().find(std::string(button) + " refused"), std::string::npos) << message();
      EXPECT_FALSE(charting._file) << "no dialog for a refused name";
    }
    charting.messageText->visible = false;
    tap(SDLK_RETURN);
    frames(2);
    EXPECT_EQ(&current(), &charting) << "play refused the name, the editor stays";
    EXPECT_NE(message().find("Play refused"), std::string::npos) << message();
  }
  frames(2);
  EXPECT_EQ(&current(), &charting);
  EXPECT_EQ(entriesOf(0), (Entries{{450, 5, 0}}));
}

// Save, Reload Audio and ENTER (play) take the song's folder from its name:
// each refuses or takes a name as the others do, and a refusal gives the same
// reason whichever asked.
TEST_F(ChartEditorSessionTest, SaveReloadAudioAndPlayRefuseOrTakeASongNameAlike) {
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
  ScopedEnv noHelpers("PATH", scratch.path().string());  // no save dialog opens
  struct Case {
    std::string name;
    const char* reason;  // after "<action> refused: "; none: taken
  };
  const std::vector<Case> cases = {
      {"a/b", "the chart's song name \"a/b\" cannot name a song folder"},
      {"..", "the chart's song name \"..\" cannot name a song folder"},
      {"/abs", "the chart's song name \"/abs\" cannot name a song folder"},
      {"", "the song has no name"},
      {std::string(300, 'l'), nullptr},
      {"Test", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size() > 20 ? "a long name" : "\"" + c.name + "\"");
    ChartingState& charting = open(chartOf({{{450, 5}}}));
    charting.typingShit->set_text(c.name);
    frame();  // the field's text is the song's name from the next frame
    ASSERT_EQ(charting._song->song, c.name);
    for (const std::string action : {"Save", "Reload Audio"}) {
      charting.messageText->visible = false;
      clickButton("Song", action);
      if (action == "Save") awaitSave();
      if (c.reason) {
        EXPECT_EQ(message(), action + " refused: " + c.reason);
      } else {
        EXPECT_EQ(message().find("refused"), std::string::npos) << action << ": " << message();
      }
    }
    charting.messageText->visible = false;
    tap(SDLK_RETURN);
    frames(2);
    if (c.reason) {
      EXPECT_EQ(game->_state.get(), &charting) << "play refused the name, the editor stays";
      EXPECT_EQ(message(), std::string("Play refused: ") + c.reason);
    } else {
      EXPECT_NE(game->_state.get(), &charting) << "the editor left for play";
    }
    editor = nullptr;
  }
}

// Each Reload Audio replaces the voices: the sound list keeps one member for
// them however often the audio is reloaded, and the old voices stop.
TEST_F(ChartEditorSessionTest, ReloadingTheAudioKeepsOneSoundListMemberForTheVoices) {
  ChartingState& charting = open(chartOf({{{450, 5}}}));
  clickButton("Song", "Reload Audio");
  const int32_t members = BkG::sound->list->length;
  for (int i = 0; i < 20; ++i) clickButton("Song", "Reload Audio");
  frame();
  EXPECT_EQ(BkG::sound->list->length, members);
  ASSERT_TRUE(charting.vocals);
  EXPECT_TRUE(charting.vocals->exists) << "the voices in use are the live member";
  EXPECT_EQ(message().find("refused"), std::string::npos) << message();
}

TEST_F(ChartEditorSessionTest, AThousandSectionChangesKeepTheGraphicsCacheWhereItWas) {
  auto chart = chartOf({{{0, 1}, {600, 6, 300}}, {{2400, 2}}, {}});
  chart->notes[1].lengthInSteps = 20;
  chart->notes[2].lengthInSteps = 12;
  ChartingState& charting = open(chart);
  tap(SDLK_d);
  tap(SDLK_d);
  tap(SDLK_a);
  tap(SDLK_a);
  const size_t cachedBefore = BkG::bitmap->size();
  for (int i = 0; i < 1000; ++i) charting.changeSection(i % 3);
  frame();
  EXPECT_EQ(BkG::bitmap->size(), cachedBefore) << "each rebuild let go of the grid it replaced";
}

TEST_F(ChartEditorSessionTest, AShiftBeyondTheSectionCapIsRefusedAndKeepsTheChart) {
  ChartingState& charting = open(chartOf({{{0, 1}}, {{2400, 2}}}));
  charting._song->notes[1].changeBPM = true;
  charting._song->notes[1].bpm = 140;
  charting.shiftNotes(1, 0, 0);
  ASSERT_EQ(charting._song->notes.size(), 4u);
  EXPECT_TRUE(charting._song->notes[2].changeBPM) << "the tempo went with its section";
  EXPECT_EQ(charting._song->notes[2].bpm, std::optional<double>(140));
  EXPECT_EQ(charting._song->notes[0].bpm, std::optional<double>(100)) << "a new section has the song's tempo";

  charting._song->notes[0].sectionNotes.push_back(SectionNote{1e12, 3, 0, {}, std::nullopt});
  const std::string before = charting._song->toJson();
  charting.shiftNotes(0, 1, 0);
  EXPECT_EQ(charting._song->toJson(), before);
  EXPECT_NE(message().find("Shift refused"), std::string::npos) << message();
}

}  // namespace
}  // namespace beatwick::test

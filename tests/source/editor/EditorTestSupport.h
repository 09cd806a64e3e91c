#pragma once
// The chart editor in a running game (headless application, manual clock):
// the generated pack, the settings at their defaults, the saves in a scratch
// store, and platform (SDL) mouse and key events pushed frame by frame. World
// positions are turned into window positions through the camera's scroll,
// since the editor's camera follows its strum line.
#include <SDL.h>

#include <string>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/ui/BkButton.h"
#include "host/LocalStore.h"
#include "source/editor/ChartingState.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/brindlekit/input/SdlTestEvents.h"
#include "tests/host/TempDir.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {

namespace sdl = brindlekit::test::sdl_events;

class EditorTest : public brindlekit::test::RunningGameTest<brindlekit::BkState> {
 protected:
  void SetUp() override {
    RunningGameTest::SetUp();
    host::LocalStore::setRoot(store.path().string());
    host::Assets::reset();
    Paths::currentLevel.reset();
    Conductor::initStatics();
    PlayState::initStatics();
    ChartingState::lastSection = 0;
    registerPack(withSongs());
    // Play and the editor are entered through the loader, which sets the week's level.
    Paths::currentLevel = "week0";
    VestoEngineData::initSave();
    Conductor::recalculateTimings();
    PlayerSettings::reset();
    PlayerSettings::init();
    savedEditorMaker = PlayScreens::chartEditor;
    PlayScreens::chartEditor = [] { return rt::Ref<brindlekit::BkState>(rt::make<ChartingState>()); };
    startGame(1280, 720);
  }
  void TearDown() override {
    PlayScreens::chartEditor = savedEditorMaker;
    editor = nullptr;
    RunningGameTest::TearDown();
    PlayState::initStatics();
    PlayerSettings::reset();
    Conductor::initStatics();
    ChartingState::lastSection = 0;
    host::Assets::reset();
    Paths::currentLevel.reset();
  }
  virtual bool withSongs() const { return false; }

  // Opens the editor on `chart` (none: the editor's own default chart).
  ChartingState& open(const rt::Ref<Song>& chart) {
    PlayState::SONG = chart;
    brindlekit::BkG::switchState(rt::make<ChartingState>());
    frames(2);
    return current();
  }
  ChartingState& current() {
    editor = rt::Ref<ChartingState>(dynamic_cast<ChartingState*>(game->_state.get()));
    EXPECT_TRUE(editor) << "the editor is not the current screen";
    return *editor;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Window position of a world position under the main camera.
  int screenX(double worldX) const { return static_cast<int>(worldX - brindlekit::BkG::camera->scroll->x()); }
  int screenY(double worldY) const { return static_cast<int>(worldY - brindlekit::BkG::camera->scroll->y()); }
  void moveTo(int x, int y) {
    sdl::push(sdl::mouseMotion(x, y));
    frame();
  }
  void click(int x, int y) {
    moveTo(x, y);
    sdl::push(sdl::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    frame();
    sdl::push(sdl::mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    frame();
  }
  // A click in the middle of grid cell (lane, row) of the section shown.
  void clickCell(int lane, int row) {
    const int cell = editor->GRID_SIZE;
    click(screenX(lane * cell + cell / 2), screenY(editor->gridBG->y + row * cell + cell / 2));
  }
  void keyDown(SDL_Keycode key) {
    sdl::push(sdl::key(SDL_KEYDOWN, key));
    frame();
  }
  void keyUp(SDL_Keycode key) {
    sdl::push(sdl::key(SDL_KEYUP, key));
    frame();
  }
  void tap(SDL_Keycode key) {
    keyDown(key);
    keyUp(key);
  }
  // The text button labelled `text` on the tab `tab`, clicked in its middle (the panel does not scroll).
  void clickButton(const std::string& tab, const std::string& text) {
    editor->UI_box->set_selected_tab_id(tab);
    frame();
    auto group = editor->UI_box->getTabGroup(tab);
    ASSERT_TRUE(group && group->memberSlots()) << tab;
    for (const auto& member : *group->memberSlots()) {
      auto* button = dynamic_cast<brindlekit::BkButton*>(member.get());
      if (!button || button->get_text() != text) continue;
      click(static_cast<int>(button->x + button->get_width() / 2), static_cast<int>(button->y + button->get_height() / 2));
      return;
    }
    FAIL() << "no button " << text << " on " << tab;
  }
  std::vector<std::vector<double>> entriesOf(int section) const {
    std::vector<std::vector<double>> entries;
    for (const SectionNote& n : editor->_song->notes.at(static_cast<size_t>(section)).sectionNotes) {
      entries.push_back({n.strumTime, static_cast<double>(n.noteData), n.sustainLength});
    }
    return entries;
  }

  hosttest::TempDir store;
  rt::Ref<ChartingState> editor;
  decltype(PlayScreens::chartEditor) savedEditorMaker;
};

}  // namespace beatwick::test

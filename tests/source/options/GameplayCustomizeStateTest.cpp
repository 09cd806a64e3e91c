// The rating-placement screen: the default place on a first visit, dragging
// and dropping the rating picture (kept in the stored save), R back to the
// default, a later visit showing the stored place, and the strum line.
#include <gtest/gtest.h>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "source/options/GameplayCustomizeState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
namespace states = brindlekit::BkInputStates;

// Drives the screen one step at a time and compares where the picture stands with what has reached
// the save file. Each step sets the mouse and key state and then updates the screen once, so a
// drag is a row of steps from press to release. The save stays bound while screens come and go,
// which lets a second open() stand for a later visit. Tests flush the save before they drag, so
// that the file holds the defaults to compare with.
class GameplayCustomizeStateTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    BkG::cameras->reset(rt::make<brindlekit::BkCamera>());
    // Each step plays its mouse record through this object; a failed assert in SetUp keeps the
    // test body from running without it.
    ASSERT_TRUE(BkG::mouse);
    ASSERT_TRUE(BkG::save->bind("customize-test"));
    // Fills in the defaults, so the save has to be bound first.
    VestoEngineData::initSave();
    PlayerSettings::reset();
    PlayerSettings::init();
  }
  void TearDown() override {
    // The screen goes while the game and the player settings still exist. It is null if SetUp
    // failed or no test opened one.
    if (screen) screen->destroy();
    screen = nullptr;
    PlayerSettings::reset();
    game = nullptr;
    GameTest::TearDown();
  }
  void open() {
    if (screen) screen->destroy();
    screen = rt::make<GameplayCustomizeState>();
    screen->create();
    // The picture's size comes from its art; the tests have none.
    screen->sick->makeGraphic(200, 80);
  }
  // One step with the mouse at (x, y) in the given button state.
  void step(int x, int y, int button, int key = -1) {
    BkG::mouse->playback({x, y, button, 0});
    // The key goes down before the keyboard update and up after the screen's, so it is held for
    // exactly this step.
    if (key >= 0) BkG::keys->getKey(key)->press();
    BkG::keys->update();
    // The game's own loop does not run here, so the step count is moved on by hand.
    ++game->steps;
    screen->update(1.0 / 120);
    if (key >= 0) BkG::keys->getKey(key)->release();
  }
  std::string stored(const char* key) const {
    display::SharedObject::closeAll();  // read the file, not the open object
    // A second save object reads the same name, so the result shows only what was written out, not
    // values still held in memory.
    auto file = rt::make<brindlekit::BkSave>();
    EXPECT_TRUE(file->bind("customize-test"));
    std::string value = file->data->get(key).toString();
    file->destroy();
    return value;
  }

  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<GameplayCustomizeState> screen;
};

TEST_F(GameplayCustomizeStateTest, DragDropAndResetOfTheRatingAreSaved) {
  open();
  EXPECT_EQ(screen->sick->x, 569);
  EXPECT_EQ(screen->sick->y, 310);
  EXPECT_EQ(VestoEngineData::data().get("changedHitX").toString(), "569");
  EXPECT_EQ(VestoEngineData::data().get("changedHit").toString(), "false");

  const double w = screen->sick->get_width();
  const double h = screen->sick->get_height();
  // The middle of the picture: for a size of 200 by 80 that is (669, 350). Pressing there moves
  // its top to 350 - 80 = 270, which puts the cursor on the bottom edge.
  const int grabX = static_cast<int>(569 + w / 2);
  const int grabY = static_cast<int>(310 + h / 2);
  BkG::save->flush();
  step(grabX, grabY, states::JUST_PRESSED);
  EXPECT_EQ(screen->sick->y, grabY - h) << "held at the middle of its bottom edge";
  step(1000, 600, states::PRESSED);  // it follows the cursor while the button is held
  step(300, 500, states::PRESSED);
  // Only the last cursor position counts: at (300, 500) a 200 by 80 picture stands at (200, 420).
  EXPECT_EQ(screen->sick->x, 300 - w / 2);
  EXPECT_EQ(screen->sick->y, 500 - h);
  EXPECT_EQ(stored("changedHit"), "false") << "nothing is stored while dragging";

  step(300, 500, states::JUST_RELEASED);
  EXPECT_EQ(stored("changedHit"), "true");
  // The expected text is made by the same number conversion as the stored one, so the two cannot
  // differ in format alone.
  EXPECT_EQ(stored("changedHitX"), rt::Dynamic(300 - w / 2).toString());
  EXPECT_EQ(stored("changedHitY"), rt::Dynamic(500 - h).toString());
  step(600, 600, states::RELEASED);
  EXPECT_EQ(screen->sick->x, 300 - w / 2) << "dropped: it no longer follows";

  open();  // a later visit shows the stored place
  EXPECT_EQ(screen->sick->x, 300 - w / 2);
  EXPECT_EQ(screen->sick->y, 500 - h);

  step(0, 0, states::RELEASED, brindlekit::BkKey::R);
  EXPECT_EQ(screen->sick->x, 569);
  // The test does not flush after R, so the screen itself must have written the defaults back.
  EXPECT_EQ(stored("changedHit"), "false");
  EXPECT_EQ(stored("changedHitX"), "569");
  EXPECT_EQ(stored("changedHitY"), "310");
}

TEST_F(GameplayCustomizeStateTest, AReleaseAwayFromThePictureStoresNothing) {
  open();
  BkG::save->flush();
  // The point (10, 10) lies outside the picture at (569, 310), so no drag begins and the release
  // has nothing to drop.
  step(10, 10, states::JUST_PRESSED);
  step(10, 10, states::JUST_RELEASED);
  EXPECT_EQ(screen->sick->x, 569);
  EXPECT_EQ(stored("changedHit"), "false");
}

TEST_F(GameplayCustomizeStateTest, TheStrumLineFollowsTheScrollDirection) {
  // Set before open(), because the strum line's place is already expected when create() has run.
  VestoEngineData::data().set("downscroll", true);
  open();
  EXPECT_EQ(screen->strumLine->y, 555);
  step(0, 0, states::RELEASED);
  // An assert, because the loop below indexes eight entries and must not run on a shorter group.
  ASSERT_EQ(screen->strumLineNotes->length, 8);
  EXPECT_EQ(screen->playerStrums->length, 4);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(screen->strumLineNotes->at(i)->y, 555);
    // The notes form two sets of four and the numbering starts again in the second: note 5 has ID
    // 1.
    EXPECT_EQ(screen->strumLineNotes->at(i)->ID, i % 4);
  }
  VestoEngineData::data().set("downscroll", false);
  open();
  EXPECT_EQ(screen->strumLine->y, 0) << "\"strumline\" holds false, read as 0";
}

}  // namespace
}  // namespace beatwick::test

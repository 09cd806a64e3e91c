// Buttons driven by a scripted mouse inside a running game on a headless
// stage: each step moves the pointer, presses or releases the left button
// (the stage hears the release as the platform would send it) and updates the
// mouse and the button, as the game's step does. The transcript lists the
// events the button fired, in order.
#include <string>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/core/CoreTestSupport.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/mouse/BkMouseButton.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/ui/BkButton.h"
#include "brindlekit/ui/BkSpriteButton.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"

namespace brindlekit::test {
namespace {

// A mouse whose position comes from the script instead of the stage.
class ScriptedMouse : public BkMouse {
 public:
  ScriptedMouse() : BkMouse(rt::make<display::Sprite>()) {}
  display::Point at;
  display::Point gameMousePosition() const override { return at; }
};

class BkButtonTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    game = rt::make<BkGame>(640, 480, [] { return rt::make<BkState>(); }, 1.0, 60, 60, true);
    stage->addChild(game);
    mouse = rt::make<ScriptedMouse>();
    BkG::set_mouse(mouse);
  }
  void TearDown() override {
    for (auto& b : buttons) b->destroy();
    buttons.clear();
    if (game && game->_state) game->_state->destroy();
    stage->removeChildren();
    game = nullptr;
    mouse = nullptr;
    CoreTest::TearDown();
  }

  // A button at (100, 100), 80 x 20, that writes its events into the log.
  template <class B = BkButton>
  rt::Ref<B> button() {
    auto b = rt::make<B>(100, 100);
    b->onOver->callback = [this] { log.push_back("over"); };
    b->onDown->callback = [this] { log.push_back("down"); };
    b->onUp->callback = [this] { log.push_back("up"); };
    b->onOut->callback = [this] { log.push_back("out"); };
    buttons.push_back(b);
    return b;
  }

  enum Action { HOLD, PRESS, RELEASE };
  // One step: the platform's events, then the inputs, then the button.
  void step(BkTypedButton& b, double x, double y, Action action = HOLD) {
    mouse->at = display::Point(x, y);
    if (action == PRESS) mouse->_leftButton->press();
    if (action == RELEASE) {
      mouse->_leftButton->release();
      display::MouseEvent up(display::MouseEvent::MOUSE_UP, x, y);
      stage->dispatchEvent(up);
    }
    mouse->update();
    b.update(1.0 / 60);
  }
  std::string transcript() {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
    log.clear();
    return s;
  }

  rt::Ref<display::Stage> stage = rt::make<display::Stage>(640, 480, 60);
  rt::Ref<BkGame> game;
  rt::Ref<ScriptedMouse> mouse;
  std::vector<rt::Ref<BkTypedButton>> buttons;
  std::vector<std::string> log;
};

TEST_F(BkButtonTest, AClickFiresOverDownUpThenOverAgain) {
  auto b = button();
  step(*b, 10, 10);
  EXPECT_EQ(b->animation->get_frameIndex(), 0);
  step(*b, 120, 110);
  EXPECT_EQ(b->status, BkButton::HIGHLIGHT);
  step(*b, 120, 110, PRESS);
  EXPECT_EQ(b->status, BkButton::PRESSED);
  EXPECT_TRUE(b->get_justPressed());
  step(*b, 120, 110, RELEASE);  // the stage's release fires the click at once
  EXPECT_EQ(transcript(), "over down up over");
  EXPECT_EQ(b->status, BkButton::HIGHLIGHT);
  EXPECT_EQ(b->animation->get_frameIndex(), 1);
}

TEST_F(BkButtonTest, DraggingOffAndOnWhileHeldSwipesBackIn) {
  auto b = button();
  step(*b, 120, 110);
  step(*b, 120, 110, PRESS);
  step(*b, 300, 300);  // off while held
  EXPECT_EQ(b->status, BkButton::NORMAL);
  step(*b, 120, 110);  // back on while held: swiping presses again
  EXPECT_EQ(b->status, BkButton::PRESSED);
  step(*b, 120, 110, RELEASE);
  EXPECT_EQ(transcript(), "over down out down up over");
}

TEST_F(BkButtonTest, ReleasingOutsideFiresNoClick) {
  auto b = button();
  b->allowSwiping = false;
  step(*b, 120, 110);
  step(*b, 120, 110, PRESS);
  step(*b, 300, 300);
  step(*b, 300, 300, RELEASE);
  step(*b, 120, 110);  // coming back only highlights
  EXPECT_EQ(transcript(), "over down out over");
  step(*b, 300, 300, PRESS);  // pressed elsewhere, moved over: no swipe
  step(*b, 120, 110);
  step(*b, 120, 110, RELEASE);
  EXPECT_EQ(transcript(), "out over");
}

TEST_F(BkButtonTest, TwoCamerasShowingTheButtonPressItTwice) {
  auto second = rt::make<BkCamera>(0, 0, 640, 480, 1);
  BkG::cameras->add(second);
  auto b = button();
  step(*b, 120, 110);
  step(*b, 120, 110, PRESS);
  EXPECT_EQ(transcript(), "over down down");
}

TEST_F(BkButtonTest, AnInvisibleButtonChangesNothingButItsInputAdvances) {
  auto b = button();
  b->set_visible(false);
  step(*b, 120, 110);
  step(*b, 120, 110, PRESS);
  step(*b, 120, 110, RELEASE);
  EXPECT_EQ(transcript(), "");
  EXPECT_EQ(b->status, BkButton::NORMAL);
  b->onDownHandler();  // pressed by hand: the next update ages the state
  EXPECT_TRUE(b->get_justPressed());
  step(*b, 300, 300);
  step(*b, 300, 300);
  EXPECT_TRUE(b->get_pressed());
  EXPECT_FALSE(b->get_justPressed());
}

TEST_F(BkButtonTest, ADestroyedButtonHearsNoRelease) {
  auto b = button();
  step(*b, 120, 110);
  step(*b, 120, 110, PRESS);
  EXPECT_EQ(transcript(), "over down");
  b->destroy();
  display::MouseEvent up(display::MouseEvent::MOUSE_UP, 120, 110);
  stage->dispatchEvent(up);
  EXPECT_EQ(transcript(), "");
}

TEST_F(BkButtonTest, TheLabelFollowsTheStatusOffsetAndAlpha) {
  auto b = rt::make<BkButton>(0, 0, std::string("Save"));
  buttons.push_back(b);
  auto* label = b->textLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, -1);
  EXPECT_EQ(label->y, 3);
  EXPECT_DOUBLE_EQ(label->alpha, 0.8);
  EXPECT_EQ(label->get_fieldWidth(), 80);
  EXPECT_EQ(label->get_alignment(), "center");
  b->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(label->alpha, 0.4);
  b->onDownHandler();
  b->set_x(10);
  EXPECT_EQ(label->x, 9);
  EXPECT_EQ(label->y, 4);  // a pixel lower while pressed
  EXPECT_EQ(label->scrollFactor, b->scrollFactor);

  auto empty = rt::make<BkButton>();
  buttons.push_back(empty);
  EXPECT_FALSE(empty->get_text());
  empty->set_text(std::string("Load"));
  ASSERT_NE(empty->textLabel(), nullptr);
  EXPECT_EQ(*empty->get_text(), "Load");
}

TEST_F(BkButtonTest, ASpriteButtonRendersATextLabelOnce) {
  auto b = rt::make<BkSpriteButton>();
  buttons.push_back(b);
  EXPECT_EQ(&b->createTextLabel(std::nullopt), b.get());
  EXPECT_FALSE(b->label);
  b->createTextLabel(std::string("Play"));
  auto* first = b->_spriteLabel;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, -1);
  EXPECT_EQ(first->y, 4);
  EXPECT_EQ(first->frameWidth, 80);
  b->createTextLabel(std::string("Stop"));
  EXPECT_EQ(b->_spriteLabel, first);  // the same sprite, a new picture
}

TEST_F(BkButtonTest, StampingPacksTheStatesAndTheLabelIntoOneAtlas) {
  auto b = rt::make<BkButton>(0, 0, std::string("Play"));
  buttons.push_back(b);
  auto* label = b->_spriteLabel;
  ASSERT_NE(label, nullptr);
  const auto buttonKey = b->graphic->key;
  auto atlas = rt::make<BkAtlas>("buttons");
  ASSERT_TRUE(b->stampOnAtlas(*atlas));
  EXPECT_TRUE(atlas->hasNodeWithName(*buttonKey));
  EXPECT_EQ(atlas->nodes.size(), 2u);
  EXPECT_EQ(b->graphic, atlas->get_graphic());
  EXPECT_EQ(label->graphic, atlas->get_graphic());
  // The three states are cut again at their own size.
  auto* tiles = dynamic_cast<BkTileFrames*>(b->frames.get());
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->get_numFrames(), 3);
  EXPECT_EQ(tiles->tileSize->x(), 80);
  EXPECT_EQ(tiles->tileSize->y(), 20);
  EXPECT_EQ(b->frames->frames[1]->frame->y, atlas->getNode(*buttonKey)->get_y() + 20);

  // An atlas too small for the picture leaves the button as it was.
  auto small = rt::make<BkAtlas>("small", false, 1, false, BkPoint::get(16, 16), BkPoint::get(16, 16));
  auto frames = b->frames;
  EXPECT_FALSE(b->stampOnAtlas(*small));
  EXPECT_EQ(b->frames, frames);
  small->destroy();
  b->destroy();
  buttons.clear();
  atlas->destroy();
}

class CountedSound : public BkSound {
 public:
  int destroys = 0;
  void destroy() override {
    ++destroys;
    BkSound::destroy();
  }
};

TEST_F(BkButtonTest, ASharedEventSoundIsDestroyedOnce) {
  auto b = button();
  auto sound = rt::make<CountedSound>();
  b->onUp->sound = sound;
  b->onDown->sound = sound;
  b->destroy();
  buttons.clear();
  EXPECT_EQ(sound->destroys, 1);
}

}  // namespace
}  // namespace brindlekit::test

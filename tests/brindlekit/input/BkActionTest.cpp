// Actions and their inputs: the trigger x state table of each input kind,
// the evaluation order and caching, the axis rules, mouse motion and the
// wheel, and removal and destruction of inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/actions/BkActionAnalog.h"
#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/actions/BkActionInputAnalogMouseMotion.h"
#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"
#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using namespace BkInputStates;

constexpr BkInputState kStates[] = {JUST_RELEASED, RELEASED, PRESSED, JUST_PRESSED};
constexpr BkInputState kTriggers[] = {JUST_RELEASED, RELEASED, PRESSED, JUST_PRESSED, 7};

// What a digital input with the trigger reports for an input in the state.
bool expected(BkInputState trigger, BkInputState state) {
  switch (trigger) {
    case PRESSED: return state == PRESSED || state == JUST_PRESSED;
    case RELEASED: return state == RELEASED || state == JUST_RELEASED;
    case JUST_PRESSED: return state == JUST_PRESSED;
    case JUST_RELEASED: return state == JUST_RELEASED;
    default: return false;
  }
}

// Counts the updates and checks it receives; reports `answer`.
class ProbeInput : public BkActionInputDigital {
 public:
  explicit ProbeInput(bool answer = false, std::vector<ProbeInput*>* order = nullptr)
      : BkActionInputDigital(BkInputDevice::OTHER, 0, PRESSED), answer(answer), order(order) {}
  bool answer;
  std::vector<ProbeInput*>* order;
  int updates = 0;
  int checks = 0;
  void update() override { ++updates; }
  bool check(BkAction&) override {
    ++checks;
    if (order) order->push_back(this);
    return answer;
  }
};

class BkActionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    keyboard = BkG::keys = BkG::inputs->add(rt::make<BkKeyboard>());
    BkG::set_mouse(rt::make<BkMouse>(rt::make<display::Sprite>()));
  }
  // A game that is not on a stage: its step count is moved by hand.
  void makeGame() { game = rt::make<BkGame>(640, 480, nullptr, 1.0, 120, 60, true); }
  void nextStep() { ++game->steps; }
  rt::Ref<BkKeyboard> keyboard;
  rt::Ref<BkGame> game;
};

TEST_F(BkActionTest, TriggerByStateTablePerDigitalInputKind) {
  BkInput object(0);
  for (BkInputState trigger : kTriggers) {
    for (BkInputState state : kStates) {
      SCOPED_TRACE(::testing::Message() << "trigger " << trigger << ", state " << state);
      keyboard->getKey(BkKey::SPACE)->current = state;
      BkG::mouse->_rightButton->current = state;
      object.current = state;
      EXPECT_EQ(BkActionDigital().addKey(BkKey::SPACE, trigger).check(), expected(trigger, state)) << "key";
      EXPECT_EQ(BkActionDigital().addMouse(-3, trigger).check(), expected(trigger, state)) << "mouse";
      EXPECT_EQ(BkActionDigital().addInput(&object, trigger).check(), expected(trigger, state)) << "object";
      // A button id that names no button is false whatever the trigger.
      EXPECT_FALSE(BkActionDigital().addMouse(0, trigger).check());
    }
  }
}

TEST_F(BkActionTest, ATrueCheckTellsWhenItsEarliestInputReachedItsTrigger) {
  BkActionDigital pressed;
  pressed.addKey(BkKey::A, JUST_PRESSED).addKey(BkKey::LEFT, JUST_PRESSED).addKey(BkKey::Z, JUST_PRESSED);
  BkActionDigital released;
  released.addKey(BkKey::A, JUST_RELEASED).addKey(BkKey::LEFT, JUST_RELEASED);
  EXPECT_FALSE(pressed.check());
  EXPECT_TRUE(std::isnan(pressed.triggerTimeMs));
  keyboard->getKey(BkKey::LEFT)->press(40.5);
  keyboard->getKey(BkKey::A)->press(12.25);
  keyboard->getKey(BkKey::Z)->press();  // a press without a time says nothing
  EXPECT_TRUE(pressed.check());
  EXPECT_DOUBLE_EQ(pressed.triggerTimeMs, 12.25);
  keyboard->update();
  keyboard->getKey(BkKey::LEFT)->releaseKeepingUnseenPress(60);
  EXPECT_TRUE(released.check());
  EXPECT_DOUBLE_EQ(released.triggerTimeMs, 60);
  keyboard->update();
  EXPECT_FALSE(pressed.check());
  EXPECT_TRUE(std::isnan(pressed.triggerTimeMs)) << "a false check has no time";
}

TEST_F(BkActionTest, KeyboardPseudoKeysAndKeysWithoutInputs) {
  EXPECT_TRUE(BkActionDigital().addKey(BkKey::ANY, RELEASED).check());
  EXPECT_FALSE(BkActionDigital().addKey(BkKey::ANY, JUST_PRESSED).check());
  keyboard->getKey(BkKey::Z)->press();
  EXPECT_TRUE(BkActionDigital().addKey(BkKey::ANY, JUST_PRESSED).check());
  EXPECT_FALSE(BkActionDigital().addKey(BkKey::NONE, PRESSED).check());
  EXPECT_FALSE(BkActionDigital().addKey(12345, RELEASED).check());
  // Only the registry's keyboard is read, not whatever else the inputs hold.
  BkG::keys = nullptr;
  EXPECT_FALSE(BkActionDigital().addKey(BkKey::ANY, JUST_PRESSED).check());
  EXPECT_FALSE(BkActionDigital().addKey(BkKey::Z, RELEASED).check());
}

TEST_F(BkActionTest, WheelDirectionBecomesAButtonAdvancedPerEvaluation) {
  makeGame();
  BkActionDigital up("up");
  up.addMouseWheel(true, JUST_PRESSED);
  BkActionDigital down("down");
  down.addMouseWheel(false, PRESSED);
  struct Row {
    int32_t wheel;
    bool upJustPressed, downPressed;
  };
  // Two turns the same way in a row: just pressed, then only pressed.
  const Row rows[] = {{3, true, false}, {3, false, false}, {0, false, false}, {-3, false, true}, {0, false, false}};
  for (const Row& row : rows) {
    nextStep();
    BkG::mouse->wheel = row.wheel;
    EXPECT_EQ(up.check(), row.upJustPressed) << row.wheel;
    EXPECT_EQ(down.check(), row.downPressed) << row.wheel;
  }
}

TEST_F(BkActionTest, GamepadInputsWithoutAnyPad) {
  // No pad is connected: the first active pad and all pads read released;
  // a fixed pad that is missing lets go of what it held, so nothing stays
  // pressed after its pad is pulled out.
  for (BkInputState trigger : kTriggers) {
    EXPECT_EQ(BkActionDigital().addGamepad(0, trigger).check(), trigger == RELEASED) << trigger;
    EXPECT_EQ(BkActionDigital().addGamepad(0, trigger, BkInputDeviceID::ALL).check(), trigger == RELEASED);
  }
  auto fixed = rt::make<BkActionInputDigitalGamepad>(0, JUST_RELEASED, 1);
  fixed->input.press();
  BkActionDigital action;
  action.add(fixed);
  EXPECT_TRUE(action.check());
  EXPECT_FALSE(action.check()) << "released once, then up (without a game every read evaluates)";
  EXPECT_EQ(fixed->toString(), "BkActionInputDigitalGamepad{inputID:0,trigger:-1,deviceID:1,device:GAMEPAD,type:DIGITAL}");
}

TEST_F(BkActionTest, EvaluatesLastAddedFirstWithoutEarlyExitAndDropsDestroyedInputs) {
  std::vector<ProbeInput*> order;
  auto first = rt::make<ProbeInput>(true, &order);
  auto middle = rt::make<ProbeInput>(false, &order);
  auto last = rt::make<ProbeInput>(true, &order);
  BkActionDigital action;
  action.add(first).add(middle).add(last).add(first);
  ASSERT_EQ(action.inputs.size(), 3u);  // the same object is held once
  EXPECT_TRUE(action.check());
  EXPECT_EQ(order, (std::vector<ProbeInput*>{last.get(), middle.get(), first.get()}));
  EXPECT_EQ(first->updates, 1);

  middle->destroy();
  action.check();
  EXPECT_EQ(action.inputs.size(), 2u);
  EXPECT_EQ(middle->checks, 1);
  EXPECT_EQ(middle->updates, 1);

  auto stranger = rt::make<ProbeInput>();
  action.remove(stranger, true);
  EXPECT_TRUE(stranger->destroyed);
  action.removeAll(false);
  EXPECT_TRUE(action.inputs.empty());
  EXPECT_FALSE(first->destroyed);
  action.addGenericInput(nullptr);
  EXPECT_TRUE(action.inputs.empty());
}

TEST_F(BkActionTest, OneEvaluationPerStepWithTheCallbackOnEveryTrueRead) {
  makeGame();
  auto probe = rt::make<ProbeInput>(true);
  int calls = 0;
  BkActionDigital action("jump", [&](BkActionDigital&) { ++calls; });
  action.add(probe);
  nextStep();
  action.update();
  EXPECT_TRUE(action.check());
  EXPECT_TRUE(action.check());
  EXPECT_EQ(probe->updates, 1);
  EXPECT_EQ(calls, 3);
  nextStep();
  action.check();
  EXPECT_EQ(probe->updates, 2);

  // The very first step of a game (count 0) is evaluated too.
  auto fresh = rt::make<BkGame>(640, 480, nullptr, 1.0, 60, 60, true);
  BkActionDigital early;
  early.add(rt::make<ProbeInput>(true));
  EXPECT_TRUE(early.check());

  action.destroy();
  EXPECT_FALSE(action.callback);
  nextStep();
  EXPECT_FALSE(action.check());
  EXPECT_EQ(calls, 4);
}

TEST_F(BkActionTest, AnalogAxisRules) {
  struct Row {
    int32_t axis;
    BkInputState trigger, x, y;
    bool result;
  };
  const Row rows[] = {
      {BkActionInputAnalog::AXIS_X, PRESSED, JUST_PRESSED, RELEASED, true},
      {BkActionInputAnalog::AXIS_Y, PRESSED, JUST_PRESSED, RELEASED, false},
      {BkActionInputAnalog::AXIS_BOTH, PRESSED, PRESSED, JUST_PRESSED, true},
      {BkActionInputAnalog::AXIS_BOTH, PRESSED, PRESSED, RELEASED, false},
      {BkActionInputAnalog::AXIS_EITHER, PRESSED, RELEASED, PRESSED, true},
      {BkActionInputAnalog::AXIS_EITHER, RELEASED, PRESSED, JUST_RELEASED, true},
      {BkActionInputAnalog::AXIS_EITHER, RELEASED, PRESSED, PRESSED, false},
      {BkActionInputAnalog::AXIS_EITHER, JUST_PRESSED, JUST_PRESSED, PRESSED, false},
      {BkActionInputAnalog::AXIS_EITHER, JUST_PRESSED, JUST_PRESSED, RELEASED, true},
      {BkActionInputAnalog::AXIS_EITHER, JUST_PRESSED, JUST_PRESSED, JUST_PRESSED, true},
      {BkActionInputAnalog::AXIS_EITHER, JUST_PRESSED, JUST_RELEASED, JUST_PRESSED, true},
      {BkActionInputAnalog::AXIS_EITHER, JUST_RELEASED, JUST_RELEASED, RELEASED, true},
      {BkActionInputAnalog::AXIS_EITHER, JUST_RELEASED, JUST_RELEASED, PRESSED, false},
      {BkActionInputAnalog::AXIS_EITHER, 7, PRESSED, PRESSED, false},
      {9, PRESSED, PRESSED, PRESSED, false},
  };
  for (const Row& row : rows) {
    auto input = rt::make<BkActionInputAnalog>(BkInputDevice::OTHER, 0, row.trigger, row.axis);
    input->xMoved.current = row.x;
    input->yMoved.current = row.y;
    BkActionAnalog action;
    action.add(input);
    EXPECT_EQ(action.check(), row.result) << "axis " << row.axis << " trigger " << row.trigger << " x " << row.x
                                          << " y " << row.y;
  }
}

TEST_F(BkActionTest, MovedStatesFollowTheValues) {
  BkActionInputAnalog input(BkInputDevice::OTHER, 0, PRESSED);
  input.updateValues(0.5, 0);
  EXPECT_EQ(input.xMoved.current, JUST_PRESSED);
  input.updateValues(0.5, 0);
  EXPECT_EQ(input.xMoved.current, PRESSED);
  EXPECT_EQ(input.yMoved.current, RELEASED);
  input.updateValues(0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(input.xMoved.current, JUST_RELEASED);
  EXPECT_EQ(input.yMoved.current, JUST_PRESSED);  // not a number counts as moved
}

TEST_F(BkActionTest, AnalogValuesComeFromTheLastAddedTrueInputAndSurviveACachedRead) {
  makeGame();
  auto older = rt::make<BkActionInputAnalog>(BkInputDevice::OTHER, 0, PRESSED);
  auto newer = rt::make<BkActionInputAnalog>(BkInputDevice::OTHER, 0, PRESSED);
  older->updateValues(1, 2);
  newer->updateValues(3, 4);
  BkActionAnalog action("aim");
  EXPECT_EQ(action.toString(), "BkAction(ANALOG) name:aim x/y:null,null");
  action.add(older).add(newer);
  nextStep();
  EXPECT_TRUE(action.check());
  EXPECT_EQ(action.get_x(), 3);
  EXPECT_EQ(action.get_y(), 4);
  // A second read in the step answers from the step's result, values included.
  EXPECT_TRUE(action.check());
  action.update();
  EXPECT_EQ(action.get_x(), 3);
  EXPECT_EQ(action.get_y(), 4);
  EXPECT_EQ(action.toString(), "BkAction(ANALOG) name:aim x/y:3,4");
}

TEST_F(BkActionTest, MouseMotionIsMeasuredBetweenSamples) {
  makeGame();
  BkMouse& mouse = *BkG::mouse;
  BkActionAnalog motion("look");
  motion.addMouseMotion(PRESSED);
  BkActionAnalog inverted("inverted");
  inverted.addMouseMotion(PRESSED, BkActionInputAnalog::AXIS_EITHER, 0, 0.1, true);
  BkActionAnalog coarse("coarse");
  coarse.addMouseMotion(PRESSED, BkActionInputAnalog::AXIS_EITHER, 20);
  BkActionAnalog drag("drag");
  drag.addMouseClickAndDragMotion(-1, PRESSED);

  auto sample = [&](int32_t x, int32_t y) {
    nextStep();
    mouse.x = x;
    mouse.y = y;
    motion.update();
    inverted.update();
    coarse.update();
    drag.update();
  };
  // Wherever the mouse is at the first sample, no motion is reported.
  sample(200, 100);
  EXPECT_FALSE(motion.triggered);
  EXPECT_EQ(motion.get_x(), 0);
  sample(225, 110);
  EXPECT_TRUE(motion.triggered);
  EXPECT_DOUBLE_EQ(motion.get_x(), 2.5);
  EXPECT_DOUBLE_EQ(motion.get_y(), 1);
  EXPECT_DOUBLE_EQ(inverted.get_x(), 25);  // 0 pixels per unit counts as 1
  EXPECT_DOUBLE_EQ(inverted.get_y(), -10);
  EXPECT_DOUBLE_EQ(coarse.get_x(), 1.25);
  EXPECT_FALSE(drag.triggered);  // the button is up: the motion is not passed on
  sample(226, 110);
  EXPECT_TRUE(motion.triggered);  // 0.1 equals the dead zone and stays
  EXPECT_FALSE(coarse.triggered);  // 0.05 is inside the dead zone
  sample(226, 110);
  EXPECT_FALSE(motion.triggered);
  EXPECT_EQ(motion.get_x(), 0);
  // Holding the button: the drag counts from the last sample, no jump.
  mouse._leftButton->current = PRESSED;
  sample(236, 110);
  EXPECT_TRUE(drag.triggered);
  EXPECT_DOUBLE_EQ(drag.get_x(), 1);
}

TEST_F(BkActionTest, MousePositionReportsChanges) {
  makeGame();
  BkMouse& mouse = *BkG::mouse;
  BkActionAnalog position("point");
  position.addMousePosition(JUST_PRESSED);
  mouse.x = 0;
  mouse.y = 0;
  nextStep();
  EXPECT_FALSE(position.check());
  mouse.x = 5;
  nextStep();
  EXPECT_TRUE(position.check());
  EXPECT_EQ(position.get_x(), 5);
  mouse.x = 9;
  nextStep();
  EXPECT_FALSE(position.check());  // still moving: no longer just moved
}

TEST_F(BkActionTest, NamesAndMatching) {
  BkActionDigital a("fire");
  BkActionDigital b("fire");
  EXPECT_TRUE(a.match(b));
  b.steamHandle = 3;
  EXPECT_FALSE(a.match(b));
  EXPECT_EQ(a.toString(), "BkAction(DIGITAL) name:fire");
  // Two inputs on the same key are two inputs; the answer is the same.
  a.addKey(BkKey::A, PRESSED).addKey(BkKey::A, PRESSED);
  EXPECT_EQ(a.inputs.size(), 2u);
}

}  // namespace
}  // namespace brindlekit::test

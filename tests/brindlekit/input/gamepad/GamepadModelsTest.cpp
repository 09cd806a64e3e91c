// Every pad family under the names SDL's own controller database gives real
// pads, made by SDL without hardware and with the layout SDL itself makes
// for them (no mapping added by the test): each of SDL's controller buttons,
// the triggers and both sticks end as the logical input the family's table
// names for that place, and a stick presses no face button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/host/VirtualPad.h"

namespace brindlekit::test {
namespace {

using hosttest::VirtualPad;
namespace pad = hosttest::pad;
using I = BkGamepadInputID;

class Idle : public BkState {};

// SDL's controller buttons in their order and the logical input each is.
constexpr int32_t kButtonMeaning[] = {I::A,     I::B,    I::X,           I::Y,           I::BACK,
                                      I::GUIDE, I::START, I::LEFT_STICK_CLICK, I::RIGHT_STICK_CLICK,
                                      I::LEFT_SHOULDER, I::RIGHT_SHOULDER, I::DPAD_UP, I::DPAD_DOWN,
                                      I::DPAD_LEFT, I::DPAD_RIGHT};

struct Family {
  const char* name;  // as SDL's database writes it
  BkGamepadModel model;
  // Where the family's table differs from SDL's meaning of a button: what
  // it gives instead (NONE: the family has no such input).
  std::map<int32_t, int32_t> otherwise = {};
  // Logical inputs a trigger is read as (NONE: none), left then right.
  int32_t leftTrigger = I::LEFT_TRIGGER;
  int32_t rightTrigger = I::RIGHT_TRIGGER;
  // A trigger pressed is reported back as this logical input.
  bool triggersReportedBack = true;
  bool rightStick = true;
};

const std::vector<Family>& families() {
  static const std::vector<Family> list = {
      {"Xbox 360 Wireless Controller", BkGamepadModel::XINPUT},
      {"Microsoft X-Box 360 pad", BkGamepadModel::XINPUT},
      {"Xbox One Wireless Controller", BkGamepadModel::UNKNOWN},
      {"Xbox Series X Controller", BkGamepadModel::UNKNOWN},
      {"PS4 Controller", BkGamepadModel::PS4, {}, I::LEFT_TRIGGER, I::RIGHT_TRIGGER, false},
      {"DualSense Edge Wireless Controller", BkGamepadModel::PS4, {}, I::LEFT_TRIGGER, I::RIGHT_TRIGGER, false},
      {"PS5 Controller", BkGamepadModel::UNKNOWN},
      {"Nintendo Switch Pro Controller", BkGamepadModel::SWITCH_PRO},
      {"Nintendo Switch Joy-Con (L/R)", BkGamepadModel::SWITCH_PRO},
      {"Nintendo Switch Joy-Con (L)",
       BkGamepadModel::SWITCH_JOYCON_LEFT,
       {{pad::BACK, I::EXTRA_0},
        {pad::GUIDE, I::NONE},
        {pad::RIGHT_STICK, I::NONE},
        {pad::DPAD_UP, I::NONE},
        {pad::DPAD_DOWN, I::NONE},
        {pad::DPAD_LEFT, I::NONE},
        {pad::DPAD_RIGHT, I::NONE}},
       I::LEFT_TRIGGER,
       I::NONE,
       true,
       false},
      {"Nintendo Switch Joy-Con (R)",
       BkGamepadModel::SWITCH_JOYCON_RIGHT,
       {{pad::BACK, I::EXTRA_0},
        {pad::RIGHT_STICK, I::NONE},
        {pad::DPAD_UP, I::NONE},
        {pad::DPAD_DOWN, I::NONE},
        {pad::DPAD_LEFT, I::NONE},
        {pad::DPAD_RIGHT, I::NONE}},
       I::NONE,
       I::RIGHT_TRIGGER,
       true,
       false},
      {"Logitech F310 Gamepad (XInput)", BkGamepadModel::LOGITECH},
      {"Logitech F510 Gamepad (XInput)", BkGamepadModel::LOGITECH},
      {"Logitech F710 Gamepad (XInput)", BkGamepadModel::LOGITECH},
      {"Logitech F710 Gamepad (DInput)", BkGamepadModel::LOGITECH},
      {"Logitech Dual Action", BkGamepadModel::LOGITECH},
      {"OUYA Game Controller", BkGamepadModel::OUYA, {{pad::BACK, I::NONE}, {pad::START, I::NONE}}},
      {"Nintendo Wii Remote", BkGamepadModel::UNKNOWN},
  };
  return list;
}

std::set<std::string> namesInSdlsDatabase() {
  std::set<std::string> names;
  for (int i = 0; i < SDL_GameControllerNumMappings(); ++i) {
    char* mapping = SDL_GameControllerMappingForIndex(i);
    if (!mapping) continue;
    const std::string text = mapping;
    SDL_free(mapping);
    const size_t first = text.find(',');
    const size_t second = text.find(',', first + 1);
    if (first != std::string::npos && second != std::string::npos) names.insert(text.substr(first + 1, second - first - 1));
  }
  return names;
}

class GamepadModelsTest : public RunningGameTest<Idle> {
 protected:
  void SetUp() override {
    RunningGameTest::SetUp();
    startGame(320, 240);
    ASSERT_TRUE(BkG::gamepads);
  }
  BkGamepad* only() const { return BkG::gamepads->getByID(0); }
  std::vector<int32_t> faceButtonsDown() const {
    std::vector<int32_t> down;
    for (int32_t id : {I::A, I::B, I::X, I::Y}) {
      if (only()->pressed->check(id)) down.push_back(id);
    }
    return down;
  }
  // Moves the pad's control that SDL's layout binds to one of its buttons
  // or axes: on (a button down, a hat pushed, an axis at `sign`) or off.
  void drive(VirtualPad& device, const SDL_GameControllerButtonBind& bind, bool on, double sign = 1) {
    switch (bind.bindType) {
      case SDL_CONTROLLER_BINDTYPE_BUTTON: device.setButton(bind.value.button, on); break;
      case SDL_CONTROLLER_BINDTYPE_HAT:
        device.setHat(bind.value.hat.hat, on ? bind.value.hat.hat_mask : SDL_HAT_CENTERED);
        break;
      case SDL_CONTROLLER_BINDTYPE_AXIS: device.setAxis(bind.value.axis, on ? sign : 0); break;
      default: break;
    }
    frame();
  }
  // Presses SDL's controller button through its bound control; false when
  // SDL's layout for this pad has no such button.
  bool pressButton(VirtualPad& device, SDL_GameController* controller, int button) {
    const auto b = static_cast<SDL_GameControllerButton>(button);
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, b);
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_NONE) return false;
    drive(device, bind, true);
    if (!SDL_GameControllerGetButton(controller, b)) drive(device, bind, true, -1);  // a half axis the other way
    return SDL_GameControllerGetButton(controller, b) == 1;
  }
};

TEST_F(GamepadModelsTest, EveryButtonAndStickEndsAsItsFamilysInput) {
  const std::set<std::string> database = namesInSdlsDatabase();
  for (const Family& family : families()) {
    SCOPED_TRACE(family.name);
    EXPECT_TRUE(database.count(family.name)) << "a name SDL gives a real pad";
    VirtualPad device(family.name, VirtualPad::Layout::Sdl);
    ASSERT_TRUE(device.attached());
    frame();
    ASSERT_TRUE(only());
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(device.instanceId());
    ASSERT_TRUE(controller) << "opened as a game controller";
    EXPECT_EQ(nameOf(only()->get_model()), nameOf(family.model));
    // At rest: sticks in the middle, full-range trigger axes at their low end
    // (SDL starts a virtual pad's axes 4 and 5 there, whatever it binds to them).
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      const auto axis = static_cast<SDL_GameControllerAxis>(a);
      const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, axis);
      const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS) device.setAxis(bind.value.axis, trigger ? -1 : 0);
    }
    frame();
    frame();
    ASSERT_EQ(only()->firstPressedID(), I::NONE) << "nothing down at rest";

    int pressed = 0;
    for (int button = 0; button <= pad::DPAD_RIGHT; ++button) {
      SCOPED_TRACE("SDL button " + std::to_string(button));
      auto changed = family.otherwise.find(button);
      const int32_t expected = changed == family.otherwise.end() ? kButtonMeaning[button] : changed->second;
      if (!pressButton(device, controller, button)) continue;  // no such button on this pad
      ++pressed;
      EXPECT_EQ(only()->firstJustPressedID(), expected);
      if (expected != I::NONE) { EXPECT_TRUE(only()->justPressed->check(expected)); }
      const auto b = static_cast<SDL_GameControllerButton>(button);
      drive(device, SDL_GameControllerGetBindForButton(controller, b), false);
      // SDL holds a guide button let go within a quarter second down until then.
      for (int wait = 0; wait < 100 && SDL_GameControllerGetButton(controller, b); ++wait) {
        SDL_Delay(10);
        frame();
      }
      frame();
      EXPECT_EQ(only()->firstPressedID(), I::NONE) << "nothing is left down";
    }
    EXPECT_GE(pressed, 8) << "SDL's layout reaches most buttons";

    const std::pair<SDL_GameControllerAxis, int32_t> triggers[] = {
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, family.leftTrigger}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, family.rightTrigger}};
    for (const auto& [axis, expected] : triggers) {
      SCOPED_TRACE("trigger " + std::to_string(axis));
      const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, axis);
      if (bind.bindType == SDL_CONTROLLER_BINDTYPE_NONE) continue;
      drive(device, bind, true);
      ASSERT_GT(SDL_GameControllerGetAxis(controller, axis), 16000);
      if (expected != I::NONE) { EXPECT_TRUE(only()->pressed->check(expected)); }
      EXPECT_EQ(only()->firstPressedID(), family.triggersReportedBack ? expected : I::NONE);
      EXPECT_TRUE(faceButtonsDown().empty());
      if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS) {
        device.setAxis(bind.value.axis, -1);
        frame();
      } else {
        drive(device, bind, false);
      }
    }

    struct Push {
      SDL_GameControllerAxis axis;
      int sign;  // as SDL reports it: up and left are negative
      int32_t direction;
    };
    const Push pushes[] = {{SDL_CONTROLLER_AXIS_LEFTY, -1, I::LEFT_STICK_DIGITAL_UP},
                           {SDL_CONTROLLER_AXIS_LEFTX, 1, I::LEFT_STICK_DIGITAL_RIGHT},
                           {SDL_CONTROLLER_AXIS_RIGHTY, 1, I::RIGHT_STICK_DIGITAL_DOWN},
                           {SDL_CONTROLLER_AXIS_RIGHTX, -1, I::RIGHT_STICK_DIGITAL_LEFT}};
    for (const Push& push : pushes) {
      SCOPED_TRACE("stick axis " + std::to_string(push.axis));
      const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, push.axis);
      if (bind.bindType != SDL_CONTROLLER_BINDTYPE_AXIS) continue;
      const bool has = family.rightStick || push.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                       push.axis == SDL_CONTROLLER_AXIS_LEFTY;
      device.setAxis(bind.value.axis, push.sign);
      frame();
      if (SDL_GameControllerGetAxis(controller, push.axis) * push.sign < 0) {  // a flipped axis
        device.setAxis(bind.value.axis, -push.sign);
        frame();
      }
      ASSERT_GT(SDL_GameControllerGetAxis(controller, push.axis) * push.sign, 16000);
      EXPECT_EQ(only()->pressed->check(push.direction), has);
      EXPECT_TRUE(faceButtonsDown().empty()) << "a stick is no button";
      device.setAxis(bind.value.axis, 0);
      frame();
    }
    device.unplug();
    frame();
    EXPECT_FALSE(only());
  }
}

}  // namespace
}  // namespace brindlekit::test

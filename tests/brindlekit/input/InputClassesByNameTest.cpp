// Every class of the actions and the gamepads that the engine lets be
// reached by name: found, made by name with its constructor's arguments,
// its members read, written back (setters run) and its operations found.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// For classes made with no arguments. That differs from the nullptr in other rows, which supplies
// no argument maker at all.
std::vector<D> none() { return {}; }
// Only the function value is kept; the CountingFunction it came from is a temporary that ends with
// this statement.
D aFunction() { return CountingFunction().value; }
// Makes a new stick on each call, so two static members written from the same row never share one
// object.
D aStick() { return D(rt::make<BkGamepadAnalogStick>(0, 1)); }
// Turns an object into the name of its class, so that a row can state the expected class as text.
// The model row of the gamepad uses it to tell which mapping is in place.
D classNameOf(const D& value) {
  return D(rt::Type::getClassName(rt::Type::getClass(value)));
}

// A row is a class name, a maker for the constructor arguments and a list of members. Lists are
// joined with +, so members common to a family are written once and repeated for its subclasses,
// which checks that inherited members can be reached through the subclass name as well.
std::vector<ClassRow> actionRows() {
  // The vector type is spelled out because a bare braced list cannot stand on the left of +. This
  // list is shared by the base action and by the digital and analog actions, so a name added here
  // is demanded of all three.
  const auto actionMembers =
      std::vector<MemberRow>{readable("type"), readable("name"), readable("steamHandle"), readable("triggered"),
                             readable("inputs"), readable("_x"), readable("_y"), readable("_timestamp"),
                             readable("_checked"), readable("steamOriginsChanged")} +
      methods({"addGenericInput", "checkExists", "remove", "removeAll", "match", "check", "update", "destroy",
               "toString", "getFirstSteamOrigin", "getSteamOrigins"});
  // Shared by the rows of the action inputs, digital and analog alike. A member that only some of
  // them have belongs in their own rows, as axis and updateValues do.
  const auto inputMembers = std::vector<MemberRow>{readable("type"), readable("device"), readable("deviceID"),
                                                   readable("destroyed"), readable("inputID"), readable("trigger")} +
                            methods({"update", "destroy", "check"});
  // Constructor arguments come back as expected reads: the keyboard input is made with 65 and 2
  // and has to read inputID 65 and trigger 2. Starting values are stated the same way; a new
  // analog action has null in _x, yet its x reads 0. Where a member has both a reads and a
  // writable row, as resetOnStateSwitch does with 2 and then 1, keep the reads row first, since it
  // names the value before any write.
  return {
      {"brindlekit.input.actions.BkAction", nullptr, actionMembers},
      {"brindlekit.input.actions.BkActionDigital", [] { return std::vector<D>{D("up")}; },
       actionMembers + std::vector<MemberRow>{reads("name", D("up")), writable("steamHandle", D(5)),
                                              writable("callback", aFunction())} +
           methods({"add", "addKey", "addGamepad", "addMouse", "addMouseWheel"})},
      {"brindlekit.input.actions.BkActionAnalog", [] { return std::vector<D>{D("stick")}; },
       actionMembers + std::vector<MemberRow>{reads("x", D(0)), reads("y", D(0)), reads("_x", D()),
                                              writable("callback", aFunction())} +
           methods({"add", "addGamepad", "addMousePosition", "addMouseMotion", "addMouseClickAndDragMotion"})},
      {"brindlekit.input.actions.BkActionInput", nullptr, inputMembers + std::vector<MemberRow>{staticMethod("compareState")}},
      {"brindlekit.input.actions.BkActionInputAnalog", nullptr,
       inputMembers + std::vector<MemberRow>{readable("axis"), readable("x"), readable("y"), staticReadable("A_X"),
                                             staticReadable("A_Y")} +
           methods({"updateValues", "checkAxis"})},
      {"brindlekit.input.actions.BkActionInputDigitalKeyboard", [] { return std::vector<D>{D(65), D(2)}; },
       inputMembers + std::vector<MemberRow>{reads("inputID", D(65)), reads("trigger", D(2))}},
      {"brindlekit.input.actions.BkActionInputDigitalGamepad", [] { return std::vector<D>{D(7), D(2), D(-1)}; },
       inputMembers + std::vector<MemberRow>{reads("deviceID", D(-1)), method("toString")}},
      {"brindlekit.input.actions.BkActionInputAnalogMouseMotion", [] { return std::vector<D>{D(1)}; },
       inputMembers + std::vector<MemberRow>{writable("lastX", D(3.5)), writable("pixelsPerUnit", D(20)),
                                             writable("deadZone", D(0.25)), writable("invertY", D(true)),
                                             method("updateXYPosition")}},
      {"brindlekit.input.actions.BkActionSet", [] { return std::vector<D>{D("controls")}; },
       std::vector<MemberRow>{reads("name", D("controls")), readable("digitalActions"), readable("analogActions"),
                              writable("active", D(false)), staticMethod("fromJson")} +
           methods({"toJson", "attachSteamController", "add", "destroy", "remove", "update",
                    "attachSteamControllerSub"})},
      {"brindlekit.input.actions.BkActionManager", none,
       std::vector<MemberRow>{readable("sets"), readable("register"), reads("defaultSet", D()), reads("numSets", D(0)),
                              readable("deviceDisconnected"), readable("deviceConnected"), readable("inputsChanged"),
                              reads("resetOnStateSwitch", D(2)), writable("resetOnStateSwitch", D(1))} +
           methods({"activateSet", "addActions", "addAction", "addSet", "deactivateSet", "destroy", "getSetIndex",
                    "getSetName", "getSet", "getSetActivatedForDevice", "initFromJson", "exportToJson", "removeSet",
                    "removeAction", "reset", "get_numSets", "onChange", "onDeviceConnected", "onDeviceDisconnected",
                    "onFocus", "onFocusLost", "onStateSwitched", "onSteamConnected", "onSteamDisconnected",
                    "updateSteamControllers", "updateSteamOrigins", "update"})},
      {"brindlekit.input.actions._BkActionManager.ActionSetRegister", none,
       std::vector<MemberRow>{reads("mouseSet", D(-1)), writable("keyboardSet", D(2)), writable("gamepadAllSet", D(1)),
                              reads("steamControllerAllSet", D(-1)), readable("gamepadSets"),
                              readable("steamControllerSets"), staticMethod("cheapChecksum"),
                              staticMethod("clearSetFromArray")} +
           methods({"destroy", "activate", "markActiveSets", "update", "updateSteam", "setActivate",
                    "updateSteamOrigins", "updateDigitalActionOrigins", "updateAnalogActionOrigins",
                    "updateSteamInputs", "changeSteamControllerActionSet", "syncDevice"})},
      {"brindlekit.input.actions.BkSteamController", nullptr,
       std::vector<MemberRow>{staticReadable("CONTROLLER_CONNECT_POLL_TIME"), staticReadable("ORIGIN_DATA_POLL_TIME"),
                              staticReadable("controllers"), staticWritable("onControllerConnect", aFunction()),
                              staticWritable("onOriginUpdate", aFunction()), staticReadable("MAX_CONTROLLERS"),
                              staticReadable("MAX_ORIGINS")} +
           staticMethods({"init", "clear", "getFirstActiveHandle", "getConnectedControllers", "getCurrentActionSet",
                          "activateActionSet", "getActionSetHandle", "getDigitalActionHandle",
                          "getAnalogActionHandle", "getDigitalActionData", "getAnalogActionData",
                          "get_MAX_CONTROLLERS", "get_MAX_ORIGINS"})},
      {"brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata", none,
       {reads("handle", D(-1)), reads("actionSet", D(-1)), reads("active", D(false))}},
      {"brindlekit.input.actions._BkSteamController.DigitalActionData", [] { return std::vector<D>{D(true), D(false)}; },
       {reads("bActive", D(true)), reads("bState", D(false))}},
  };
}

// Built in steps, unlike the action rows: the larger classes are listed first, then the lists and
// the mapping are appended, and the id classes come from loops because they differ only in name
// and in which sticks they have.
std::vector<ClassRow> gamepadRows() {
  // The pad is made with 3, null and 8, which have to read back as id 3, no manager, and 8 for
  // both model and detectedModel. A setterRuns row goes further than a write: it names a value to
  // set, a function that looks at the pad afterwards and the result expected from it. Setting
  // model to 2, for example, has to leave a PS4Mapping in mapping, and setting deadZone to 0.3 has
  // to change _deadZone, which starts at 0.15.
  std::vector<ClassRow> rows = {
      {"brindlekit.input.gamepad.BkGamepadAnalogStick", [] { return std::vector<D>{D(0), D(1)}; },
       {reads("x", D(0)), reads("y", D(1)), writable("rawUp", D(21)), writable("rawDown", D(22)),
        writable("rawLeft", D(23)), writable("rawRight", D(24)), writable("digitalThreshold", D(0.7)),
        reads("mode", D(0)), writable("mode", D(2)), method("toString")}},
      {"brindlekit.input.gamepad.BkGamepad", [] { return std::vector<D>{D(3), D(), D(8)}; },
       std::vector<MemberRow>{
           reads("id", D(3)), reads("name", D()), reads("model", D(8)), reads("detectedModel", D(8)),
           readable("mapping"), reads("connected", D(true)), reads("attachment", D()), reads("_deadZone", D(0.15)),
           setterRuns("model", D(2), [](const D& pad) { return classNameOf(rt::Reflect::getProperty(pad, "mapping")); },
                      D("brindlekit.input.gamepad.mappings.PS4Mapping")),
           setterRuns("deadZone", D(0.3), [](const D& pad) { return rt::Reflect::getProperty(pad, "_deadZone"); },
                      D(0.3)),
           setterRuns("attachment", D(0),
                      [](const D& pad) {
                        // Looks at the attachment of the pad's mapping, not at the pad's own, so
                        // the row passes only if the setter hands the value on. Elsewhere in this
                        // table a mapping made with null reads 2, so the expected 0 is not that
                        // starting value.
                        return rt::Reflect::getProperty(rt::Reflect::getProperty(pad, "mapping"), "attachment");
                      },
                      D(0)),
           writable("deadZoneMode", D(1)), readable("pressed"), readable("released"), readable("justPressed"),
           readable("justReleased"), readable("analog"), readable("motion"), readable("pointer"), readable("axis"),
           writable("axisActive", D(true)), reads("manager", D()), reads("_device", D())} +
           methods({"destroy", "reset", "update", "toString", "get_name", "set_model", "createMappingForModel",
                    "set_attachment", "get_deadZone", "set_deadZone", "checkStatus", "checkStatusRaw", "anyButton",
                    "anyInput", "checkButtonArrayState", "checkButtonArrayStateRaw", "anyPressed", "anyJustPressed",
                    "anyJustReleased", "anyPressedRaw", "anyJustPressedRaw", "anyJustReleasedRaw", "firstPressedRawID",
                    "firstJustPressedRawID", "firstJustReleasedRawID", "firstPressedID", "firstJustPressedID",
                    "firstJustReleasedID", "getInputLabel", "getAxisValue", "applyAxisFlip", "getAxis", "getAxisRaw",
                    "getAnalogAxisValueIndependent", "getAnalogAxisValueCircular", "getAnalogXAxisValue",
                    "getAnalogYAxisValue", "getXAxisRaw", "getYAxisRaw", "getXAxis", "getYAxis", "getAnalogAxes",
                    "getAnalogStickByAxis", "isAxisForAnalogStick", "handleAxisMove", "handleAxisMoveSub"})},
      {"brindlekit.input.gamepad.BkGamepadManager", none,
       std::vector<MemberRow>{reads("firstActive", D()), reads("lastActive", D()), reads("numActiveGamepads", D(0)),
                              reads("globalDeadZone", D()), writable("globalDeadZone", D(0.2)),
                              readable("deviceConnected"), readable("deviceDisconnected"), readable("_gamepads"),
                              readable("_activeGamepads"), staticReadable("_gameInput"),
                              staticMethod("getModelFromDeviceName")} +
           methods({"update", "reset", "onFocus", "onFocusLost", "destroy", "addGamepad", "createByID",
                    "removeGamepad", "removeByID", "findGamepadIndex", "getByID", "get_numActiveGamepads",
                    "getFirstActiveGamepad", "getFirstActiveGamepadID", "getActiveGamepads", "getActiveGamepadIDs",
                    "anyButton", "anyInput", "anyHasState", "anyPressed", "anyJustPressed", "anyJustReleased",
                    "anyMovedXAxis", "anyMovedYAxis"})},
  };
  // The lists share this package prefix. Their rows have nullptr as argument maker, so they state
  // no constructor arguments.
  const std::string lists = "brindlekit.input.gamepad.lists.";
  rows.push_back({lists + "BkBaseGamepadList", nullptr,
                  std::vector<MemberRow>{readable("status"), readable("gamepad"), readable("ANY"), readable("ALL"),
                                         readable("NONE")} +
                      methods({"check", "checkRaw"})});
  // This row does not ask for check: it wants checkXY, checkX and checkY instead, next to the
  // checkRaw that the base row also has.
  rows.push_back({lists + "BkGamepadAnalogStateList", nullptr,
                  std::vector<MemberRow>{readable("status"), readable("gamepad"), readable("LEFT_STICK"),
                                         readable("RIGHT_STICK_Y")} +
                      methods({"checkXY", "checkX", "checkY", "checkRaw"})});
  // Gives axis values and not button states, so the row asks for no status, only for the pad, two
  // sample axes and the getters.
  rows.push_back({lists + "BkGamepadAnalogValueList", nullptr,
                  std::vector<MemberRow>{readable("gamepad"), readable("LEFT_STICK_X"), readable("POINTER_Y")} +
                      methods({"getAxis", "getXAxis", "getYAxis"})});
  // Unlike the value list above, the motion and pointer rows also ask for isSupported.
  rows.push_back({lists + "BkGamepadMotionValueList", nullptr,
                  {readable("gamepad"), readable("TILT_PITCH"), readable("isSupported"), method("getAxis")}});
  rows.push_back({lists + "BkGamepadPointerValueList", nullptr,
                  {readable("gamepad"), readable("X"), readable("isSupported"), method("getAxis")}});
  // Made with a null attachment, which has to read back as 2 and not as null. The base mapping has
  // no sticks and supports neither motion nor pointer. The manufacturer is null at first, and the
  // row stating so stands before the one that writes 1.
  rows.push_back({"brindlekit.input.gamepad.mappings.BkGamepadMapping", [] { return std::vector<D>{D()}; },
                  std::vector<MemberRow>{reads("supportsMotion", D(false)), reads("supportsPointer", D(false)),
                                         reads("leftStick", D()), reads("rightStick", D()), reads("attachment", D(2)),
                                         reads("manufacturer", D()), writable("manufacturer", D(1))} +
                      methods({"initValues", "getID", "getRawID", "isAxisFlipped", "isAxisForMotion",
                               "set_attachment", "getInputLabel", "getAnalogStick"})});
  for (const char* twoSticks : {"XInputID", "PS4ID", "PSVitaID", "LogitechID", "OUYAID", "MFiID", "SwitchProID"}) {
    // The std::string is needed because two C strings cannot be joined with +. The sticks are
    // static members, so no constructor arguments are given, and aStick() is called once per
    // member to give each its own object.
    rows.push_back({std::string("brindlekit.input.gamepad.id.") + twoSticks, nullptr,
                    {staticWritable("LEFT_ANALOG_STICK", aStick()), staticWritable("RIGHT_ANALOG_STICK", aStick())}});
  }
  // These two get a row without RIGHT_ANALOG_STICK, which is why they are kept out of the loop
  // above.
  for (const char* oneStick : {"SwitchJoyconLeftID", "SwitchJoyconRightID"}) {
    rows.push_back({std::string("brindlekit.input.gamepad.id.") + oneStick, nullptr,
                    {staticWritable("LEFT_ANALOG_STICK", aStick())}});
  }
  // Here the directional pad of the remote is a stick as well, so three static members are checked
  // for each name.
  for (const char* wii : {"WiiRemoteID", "MayflashWiiRemoteID"}) {
    rows.push_back({std::string("brindlekit.input.gamepad.id.") + wii, nullptr,
                    {staticWritable("REMOTE_DPAD", aStick()), staticWritable("LEFT_ANALOG_STICK", aStick()),
                     staticWritable("RIGHT_ANALOG_STICK", aStick())}});
  }
  return rows;
}

// The code sits in brindlekit::testing, so test:: names the neighbouring brindlekit::test, where
// the shared fixture lives.
class InputClassesByNameTest : public test::CoreTest {};

// The table is built inside the test body, so the functions and sticks it holds are made after the
// fixture has been set up.
TEST_F(InputClassesByNameTest, ActionsAndTheirBookkeeping) { checkClasses(actionRows()); }

TEST_F(InputClassesByNameTest, GamepadsTheirManagerAndTheModelsSticks) { checkClasses(gamepadRows()); }

// The Steam front answers as if no controller were there, by name too, and
// a set attaches one input per action with a Steam handle, once.
TEST_F(InputClassesByNameTest, TheSteamFrontByNameAndAttachingAController) {
  const rt::ClassInfo* front = rt::Type::resolveClass("brindlekit.input.actions.BkSteamController");
  ASSERT_TRUE(front);
  const D target(front);
  // Fetches the static function as a value first and then calls it, which shows that a script can
  // also store such a function and call it later.
  auto call = [&](const char* name, std::vector<D> args) {
    return rt::Reflect::getProperty(target, name).asFunction()->call(args);
  };
  // Without a controller each question has its own empty answer: -1 for a handle, null for analog
  // data, and for digital data a real record whose bActive is false.
  EXPECT_EQ(call("getFirstActiveHandle", {}).toInt(), -1);
  EXPECT_TRUE(call("getAnalogActionData", {D(1), D(2)}).isNull());
  const D data = call("getDigitalActionData", {D(1), D(2)});
  EXPECT_EQ(rt::Reflect::getProperty(data, "bActive").toString(), "false");
  // The two records have equal contents but have to be different objects, or a script that changed
  // one answer would alter what the next caller gets.
  EXPECT_FALSE(call("getDigitalActionData", {D(1), D(2)}) == data) << "a new answer each time";
  EXPECT_EQ(rt::Reflect::getProperty(target, "MAX_CONTROLLERS").toInt(), 0);

  auto set = rt::make<BkActionSet>("pads");
  auto jump = rt::make<BkActionDigital>("jump");
  // Handles 4 and 5 mark the two actions that should get an input; plain keeps its default handle
  // and serves as the counterexample.
  jump->steamHandle = 4;
  auto plain = rt::make<BkActionDigital>("plain");
  auto aim = rt::make<BkActionAnalog>("aim");
  aim->steamHandle = 5;
  set->add(jump);
  set->add(plain);
  set->add(aim);
  const D bySet(set);
  // The function read from the set stays bound to it, so the calls below pass only the controller
  // and, optionally, whether to attach.
  auto attach = rt::Reflect::getProperty(bySet, "attachSteamController").asFunction();
  // Leaving out the second argument means attach, so the call after this one repeats the same
  // request with true. The second call must find the existing input and add none. The input gets
  // its deviceID 3 from the argument and its inputID 4 from the action's handle.
  attach->call({D(3)});
  attach->call({D(3), D(true)});
  ASSERT_EQ(jump->inputs.size(), 1u) << "attached once";
  EXPECT_EQ(jump->inputs[0]->device, BkInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(jump->inputs[0]->deviceID, 3);
  EXPECT_EQ(jump->inputs[0]->inputID, 4);
  EXPECT_TRUE(plain->inputs.empty()) << "no Steam handle, nothing attached";
  ASSERT_EQ(aim->inputs.size(), 1u);
  EXPECT_FALSE(jump->check()) << "no controller ever presses it";
  // Holding a reference keeps the input alive once the action has let go of it; without it,
  // destroyed could not be read after the detach.
  const rt::Ref<BkActionInput> attached = jump->inputs[0];
  // Passing false detaches controller 3 from every action of the set, digital and analog, so both
  // lists have to end up empty.
  attach->call({D(3), D(false)});
  EXPECT_TRUE(jump->inputs.empty());
  EXPECT_TRUE(aim->inputs.empty());
  EXPECT_FALSE(attached->destroyed) << "taken out, not destroyed";
  set->destroy();
}

}  // namespace
}  // namespace brindlekit::testing

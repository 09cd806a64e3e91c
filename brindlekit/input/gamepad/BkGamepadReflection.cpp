// Gamepads reached by name: the manager, its gamepads with their button,
// analog, motion and pointer lists, the sticks, the logical ids, every model
// mapping (made by name with an optional attachment) and the enumerations.
// Enumeration values travel as their index.
#include <algorithm>
#include <string>

#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/input/gamepad/id/LogitechID.h"
#include "brindlekit/input/gamepad/id/MFiID.h"
#include "brindlekit/input/gamepad/id/MayflashWiiRemoteID.h"
#include "brindlekit/input/gamepad/id/OUYAID.h"
#include "brindlekit/input/gamepad/id/PS4ID.h"
#include "brindlekit/input/gamepad/id/PSVitaID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconLeftID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconRightID.h"
#include "brindlekit/input/gamepad/id/SwitchProID.h"
#include "brindlekit/input/gamepad/id/WiiRemoteID.h"
#include "brindlekit/input/gamepad/id/XInputID.h"
#include "brindlekit/input/gamepad/mappings/LogitechMapping.h"
#include "brindlekit/input/gamepad/mappings/MFiMapping.h"
#include "brindlekit/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/OUYAMapping.h"
#include "brindlekit/input/gamepad/mappings/PS4Mapping.h"
#include "brindlekit/input/gamepad/mappings/PSVitaMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchProMapping.h"
#include "brindlekit/input/gamepad/mappings/WiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/XInputMapping.h"
#include "brindlekit/input/BkInputView.h"
#include "brindlekit/input/gamepad/BkGamepadButton.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConversionError.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

// Registers the gamepad classes and enumerations with the runtime's class registry, so that
// scripts can read, write and call them by name. The entry point is registerClasses at the end,
// which runs the helpers in turn and finishes with the gamepad and the manager. A registered
// method is a small lambda that turns loosely typed arguments into C++ values, calls the real
// method and wraps the result. The argument readers are lenient: intArg gives its fallback when an
// argument is missing or is not a number. Assigning a raw id, a model or an attachment property is
// strict instead: a bad value throws before anything is stored.
int32_t intArg(rt::Args a, size_t i, int32_t fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
// An absent text becomes a null value, which a script can tell apart from a text that is present
// but empty.
rt::Dynamic optionalText(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : rt::Dynamic(); }
// Lenient reader of an attachment index: a value that is not a number, is negative or lies past
// NONE gives an empty optional. An empty optional is not the same as NONE, which is a value of the
// enumeration with its own index, 2. So 0 gives WII_NUNCHUCK, 2 gives NONE, and 3 gives an empty
// optional.
std::optional<BkGamepadAttachment> attachmentOf(const rt::Dynamic& value) {
  if (!value.isNumber()) return std::nullopt;
  const int32_t index = value.toInt();
  // NONE serves as the upper bound, so it has to stay the last value of BkGamepadAttachment; a
  // value added after it would be rejected here.
  if (index < 0 || index > static_cast<int32_t>(BkGamepadAttachment::NONE)) return std::nullopt;
  return static_cast<BkGamepadAttachment>(index);
}
// The reverse of attachmentOf: an empty optional travels as null and an attachment as its index,
// so a value read by name can be written back unchanged.
rt::Dynamic attachmentValue(const std::optional<BkGamepadAttachment>& attachment) {
  return attachment ? rt::Dynamic(static_cast<int32_t>(*attachment)) : rt::Dynamic();
}

// Reads a missing or non-numeric argument as 0. A caller that needs another default has to test
// the argument itself, as handleAxisMoveSub does for its sign.
double numberArg(rt::Args a, size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0; }
// Gives a null reference when the argument is missing. Callers often pass objectArg(...).get()
// straight into a method; the temporary reference lives until the end of that full expression, so
// it holds the object for the length of the call, but the raw pointer must not be kept in a
// variable.
template <class T>
rt::Ref<T> objectArg(rt::Args a, size_t i) {
  return i < a.size() ? rt::fromDynamic<rt::Ref<T>>(a[i]) : nullptr;
}
// Wraps a borrowed pointer in a counted reference, so the script's value takes part in the
// object's ownership. A null pointer is turned into a plain null value first.
template <class T>
rt::Dynamic objectValue(T* object) {
  return object ? rt::Dynamic(rt::Ref<T>(object)) : rt::Dynamic();
}
// Copies the items into a new array on each call. A script that adds or removes entries changes
// its own copy, not the engine's list; where the items are references, both lists still point to
// the same objects.
template <class List>
rt::Dynamic listValue(const List& list) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : list) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}
// A list of ids given by name: numbers only, anything else read as NONE.
std::vector<int32_t> idsArg(rt::Args a, size_t i) {
  // A missing argument or one that is not an array gives an empty list rather than an error.
  std::vector<int32_t> ids;
  if (i >= a.size() || !a[i].isArray()) return ids;
  // Unreadable items are kept as -1 instead of being dropped, so the result has as many entries as
  // the script's array: [3, "x", 5] becomes 3, -1, 5.
  for (const rt::Dynamic& item : a[i].asArray()->items) ids.push_back(item.isNumber() ? item.toInt() : -1);
  return ids;
}
// Models travel as their index, so PS4 is read by name as 2; modelOf and modelWritten turn such an
// index back into a model.
rt::Dynamic modelValue(BkGamepadModel model) { return rt::Dynamic(static_cast<int32_t>(model)); }
// Lenient reader used where a model is an argument to a factory, to createByID or to
// createMappingForModel. For example 2 gives PS4, while 12, -1 and a text all give UNKNOWN.
// Assigning a model goes through modelWritten, which refuses such values.
BkGamepadModel modelOf(const rt::Dynamic& value) {
  const int32_t index = value.isNumber() ? value.toInt() : -1;
  // UNKNOWN doubles as the upper bound here and in modelWritten, so it must remain the last value
  // of BkGamepadModel.
  const auto last = static_cast<int32_t>(BkGamepadModel::UNKNOWN);
  return index >= 0 && index <= last ? static_cast<BkGamepadModel>(index) : BkGamepadModel::UNKNOWN;
}
// A model written by name: one of the enumeration's values (null is UNKNOWN);
// anything else is refused rather than read as UNKNOWN.
BkGamepadModel modelWritten(const rt::Dynamic& value) {
  if (value.isNull()) return BkGamepadModel::UNKNOWN;
  const auto last = static_cast<int32_t>(BkGamepadModel::UNKNOWN);
  // A value that is not a number is given the index -1, so the range test below refuses it without
  // a separate branch. The number is read as a double to keep its fraction visible.
  const double index = value.isNumber() ? value.toFloat() : -1;
  // The last test catches fractions: 4.5 is within 0 to 11 but differs from 4, its whole part, so
  // it is refused rather than cut down to XINPUT. The bounds are tested first, so a number too
  // large for an int32_t is turned away before it is converted.
  if (index < 0 || index > last || index != static_cast<int32_t>(index)) {
    throw rt::ConversionError(value, "a value of brindlekit.input.gamepad.BkGamepadModel");
  }
  return static_cast<BkGamepadModel>(static_cast<int32_t>(index));
}

// Registers the names in array order and gives each its position as value. N is deduced from the
// array, so the number of names need not be passed, but nothing checks the names against the C++
// enumeration: their order has to match it by hand.
template <size_t N>
void registerEnum(const char* name, const char* const (&values)[N]) {
  // An enumeration that is already known by this name is left as it is, so a repeated call adds no
  // second set of values.
  if (rt::ClassRegistry::instance().findEnum(name)) return;
  auto& info = rt::ClassRegistry::instance().addEnum(name);
  for (size_t i = 0; i < N; ++i) info.value(values[i], rt::Dynamic(static_cast<int32_t>(i)));
}

// These arrays mirror C++ enumerations, whose values travel as plain indices. A value added,
// removed or moved in an enumeration needs the same change here, or names and indices drift apart.
void registerEnums() {
  // Same order as BkGamepadModel: "PS4" stands at position 2 and "UNKNOWN" at 11, which are the
  // values of those enumerators.
  static const char* const models[] = {"LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT", "MAYFLASH_WII_REMOTE",
                                       "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT",
                                       "SWITCH_JOYCON_RIGHT", "UNKNOWN"};
  static const char* const attachments[] = {"WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER", "NONE"};
  // The index test in the stick's mode setter is written out as 0 to 2, so it has to change along
  // with this list.
  static const char* const digitalModes[] = {"BOTH", "ONLY_DIGITAL", "ONLY_ANALOG"};
  // The gamepad's deadZoneMode setter relies on CIRCULAR being 1, its position here.
  static const char* const deadZoneModes[] = {"INDEPENDENT_AXES", "CIRCULAR"};
  // The manufacturer setter of the mappings accepts 0 to 2, the positions of these three names.
  static const char* const manufacturers[] = {"AdobeWindows", "GooglePepper", "Unknown"};
  registerEnum("brindlekit.input.gamepad.BkGamepadModel", models);
  registerEnum("brindlekit.input.gamepad.BkGamepadAttachment", attachments);
  registerEnum("brindlekit.input.gamepad.BkAnalogToDigitalMode", digitalModes);
  registerEnum("brindlekit.input.gamepad.BkGamepadDeadZoneMode", deadZoneModes);
  registerEnum("brindlekit.input.gamepad.mappings.Manufacturer", manufacturers);
}

// A stick's axes and direction buttons are raw ids: one written by name is a
// whole number from -1 (none) to the highest raw id a gamepad keeps, or it is
// refused and the stick keeps what it held.
template <size_t N>
struct FieldName {
  // Copies the literal, terminating zero included, into the object itself. A string literal cannot
  // be a template argument directly, but an object of this type can, which is what lets writeRawID
  // take the property's name as a parameter. The constructor is constexpr and not explicit so that
  // a literal converts on its own.
  constexpr FieldName(const char (&text)[N]) { std::copy_n(text, N, chars); }
  // Has to be public: a class type used as a template parameter may not have private members.
  char chars[N];
};

// The member to read is a template argument, so every field gets its own plain function whose
// address can be given to accessor, with nothing to capture.
template <auto F>
rt::Dynamic readRawID(rt::Object& o) {
  return rt::Dynamic(static_cast<BkGamepadAnalogStick&>(o).*F);
}

// The strict writer for a stick's ids. F selects the member to set, and Name is used for the error
// text, so a refused value is reported with the property it was meant for.
template <auto F, FieldName Name>
void writeRawID(rt::Object& o, const rt::Dynamic& v) {
  // A value that is not a number is read as -2, just below the lowest id allowed, and so fails the
  // range test that follows.
  const double value = v.isNumber() ? v.toFloat() : -2;
  // The range is written as a negated "inside" test so that NaN, for which every comparison is
  // false, is refused too. The test also runs before the cast, which therefore sees numbers within
  // the range alone. The second part refuses fractions: 1.5 is compared with 1 and does not match.
  if (!(value >= -1 && value <= BkGamepad::kMaxRawID) || value != static_cast<int32_t>(value)) {
    throw rt::Error(std::string("BkGamepadAnalogStick.") + Name.chars + ": " + v.toString() +
                    " is not a raw id from -1 to " + std::to_string(BkGamepad::kMaxRawID));
  }
  // Reached when the checks have passed, so a refused write leaves the earlier id in place.
  static_cast<BkGamepadAnalogStick&>(o).*F = static_cast<int32_t>(value);
}

// Ids and direction buttons go through readRawID and writeRawID, which check what is assigned. The
// mode needs its own pair of lambdas because it is an enumeration and travels as an index.
void registerStick() {
  using S = BkGamepadAnalogStick;
  rt::ClassBuilder<S>("brindlekit.input.gamepad.BkGamepadAnalogStick")
      .accessor("x", &readRawID<&S::x>, &writeRawID<&S::x, "x">)
      .accessor("y", &readRawID<&S::y>, &writeRawID<&S::y, "y">)
      .accessor("rawUp", &readRawID<&S::rawUp>, &writeRawID<&S::rawUp, "rawUp">)
      .accessor("rawDown", &readRawID<&S::rawDown>, &writeRawID<&S::rawDown, "rawDown">)
      .accessor("rawLeft", &readRawID<&S::rawLeft>, &writeRawID<&S::rawLeft, "rawLeft">)
      .accessor("rawRight", &readRawID<&S::rawRight>, &writeRawID<&S::rawRight, "rawRight">)
      .field<&S::digitalThreshold>("digitalThreshold")
      .accessor("mode", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<S&>(o).mode)); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Unlike the raw ids, a mode that cannot be read does not throw: null, text, -1
                  // and 3 all select BOTH.
                  const int32_t index = v.isNumber() ? v.toInt() : 0;
                  static_cast<S&>(o).mode = index >= 0 && index <= 2 ? static_cast<BkAnalogToDigitalMode>(index)
                                                                     : BkAnalogToDigitalMode::BOTH;
                })
      .method("toString", [](S& s, rt::Args) { return rt::Dynamic(s.toString()); })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(intArg(a, 0), intArg(a, 1)); });
}

// Adds just a factory for the model's mapping. The properties and methods are registered on
// BkGamepadMapping, which is named as the base in the second template argument, so they are not
// repeated for each model.
template <class M>
void registerMapping(const char* name) {
  rt::ClassBuilder<M, BkGamepadMapping>(name).factory([](rt::Args a) -> rt::Ref<rt::Object> {
    // With no argument, or with one attachmentOf cannot read, the mapping is made with an empty
    // attachment rather than with NONE.
    return rt::make<M>(a.empty() ? std::nullopt : attachmentOf(a[0]));
  });
}

// Registers the base mapping with all its members, then one class per model. The attachment is
// written through set_attachment instead of straight into the field, so a write by name takes the
// same path as a call from C++.
void registerMappings() {
  using M = BkGamepadMapping;
  rt::ClassBuilder<M>("brindlekit.input.gamepad.mappings.BkGamepadMapping")
      .field<&M::supportsMotion>("supportsMotion")
      .field<&M::supportsPointer>("supportsPointer")
      .field<&M::leftStick>("leftStick")
      .field<&M::rightStick>("rightStick")
      .accessor("attachment", [](rt::Object& o) { return attachmentValue(static_cast<M&>(o).attachment); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<M&>(o).set_attachment(attachmentOf(v)); })
      .accessor("manufacturer",
                [](rt::Object& o) {
                  const auto& maker = static_cast<M&>(o).manufacturer;
                  // No manufacturer is read as null, which is distinct from the enumeration's own
                  // Unknown value, read as 2.
                  return maker ? rt::Dynamic(static_cast<int32_t>(*maker)) : rt::Dynamic();
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Anything but a number becomes -1 and falls outside the test below, so
                  // assigning null clears the manufacturer; an index outside 0 to 2 clears it as
                  // well.
                  const int32_t index = v.isNumber() ? v.toInt() : -1;
                  auto& maker = static_cast<M&>(o).manufacturer;
                  maker = index >= 0 && index <= 2 ? std::optional<Manufacturer>(static_cast<Manufacturer>(index))
                                                   : std::nullopt;
                })
      .method("initValues", [](M& m, rt::Args) { m.initValues(); return rt::Dynamic(); })
      .method("set_attachment", [](M& m, rt::Args a) {
        // Hands back what set_attachment returns, converted in the same way as the property's
        // value.
        return attachmentValue(m.set_attachment(a.empty() ? std::nullopt : attachmentOf(a[0])));
      })
      .method("getID", [](M& m, rt::Args a) { return rt::Dynamic(m.getID(intArg(a, 0))); })
      .method("getRawID", [](M& m, rt::Args a) { return rt::Dynamic(m.getRawID(intArg(a, 0))); })
      .method("isAxisFlipped", [](M& m, rt::Args a) { return rt::Dynamic(m.isAxisFlipped(intArg(a, 0))); })
      .method("isAxisForMotion", [](M& m, rt::Args a) { return rt::Dynamic(m.isAxisForMotion(intArg(a, 0))); })
      .method("getInputLabel", [](M& m, rt::Args a) { return optionalText(m.getInputLabel(intArg(a, 0))); })
      .method("getAnalogStick", [](M& m, rt::Args a) {
        // The lookup may find no stick for the given id; the script then gets null and should test
        // for it.
        BkGamepadAnalogStick* stick = m.getAnalogStick(intArg(a, 0));
        return stick ? rt::Dynamic(rt::Ref<BkGamepadAnalogStick>(stick)) : rt::Dynamic();
      })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<M>(a.empty() ? std::nullopt : attachmentOf(a[0]));
      });
  registerMapping<XInputMapping>("brindlekit.input.gamepad.mappings.XInputMapping");
  registerMapping<PS4Mapping>("brindlekit.input.gamepad.mappings.PS4Mapping");
  registerMapping<PSVitaMapping>("brindlekit.input.gamepad.mappings.PSVitaMapping");
  registerMapping<LogitechMapping>("brindlekit.input.gamepad.mappings.LogitechMapping");
  registerMapping<OUYAMapping>("brindlekit.input.gamepad.mappings.OUYAMapping");
  registerMapping<MFiMapping>("brindlekit.input.gamepad.mappings.MFiMapping");
  registerMapping<SwitchProMapping>("brindlekit.input.gamepad.mappings.SwitchProMapping");
  registerMapping<SwitchJoyconLeftMapping>("brindlekit.input.gamepad.mappings.SwitchJoyconLeftMapping");
  registerMapping<SwitchJoyconRightMapping>("brindlekit.input.gamepad.mappings.SwitchJoyconRightMapping");
  registerMapping<WiiRemoteMapping>("brindlekit.input.gamepad.mappings.WiiRemoteMapping");
  registerMapping<MayflashWiiRemoteMapping>("brindlekit.input.gamepad.mappings.MayflashWiiRemoteMapping");
}

// Registers the lists through which scripts query a gamepad. None of them is given a factory here,
// so scripts reach them through the fields of a gamepad. Their gamepad property has a getter and
// no setter, so a list cannot be moved to another gamepad by name.
void registerLists() {
  using B = BkBaseGamepadList;
  rt::ClassBuilder<B>("brindlekit.input.gamepad.lists.BkBaseGamepadList")
      .field<&B::status>("status")
      .accessor("gamepad", [](rt::Object& o) { return objectValue(static_cast<B&>(o).gamepad); })
      .accessor<&B::get_ANY>("ANY")
      .accessor<&B::get_ALL>("ALL")
      .accessor<&B::get_NONE>("NONE")
      .method("check", [](B& l, rt::Args a) { return rt::Dynamic(l.check(intArg(a, 0))); })
      .method("checkRaw", [](B& l, rt::Args a) { return rt::Dynamic(l.checkRaw(intArg(a, 0))); });
  // The builder is kept in a variable because the macro below expands to one separate statement
  // per button, each adding to the same class.
  rt::ClassBuilder<BkGamepadButtonList, B> buttons("brindlekit.input.gamepad.lists.BkGamepadButtonList");
// Applied to each entry of BK_GAMEPAD_BUTTON_LIST: the name is pasted after get_ to find the
// getter and turned into text for the property, so a button added to that list is reachable by
// name with no change here.
#define BK_GAMEPAD_BUTTON_ACCESSOR(NAME) buttons.accessor<&BkGamepadButtonList::get_##NAME>(#NAME);
  BK_GAMEPAD_BUTTON_LIST(BK_GAMEPAD_BUTTON_ACCESSOR)
#undef BK_GAMEPAD_BUTTON_ACCESSOR
  using S = BkGamepadAnalogStateList;
  // Registered without BkBaseGamepadList as its base, so status, gamepad and checkRaw are set up
  // again. checkRaw takes two arguments here, not one.
  rt::ClassBuilder<S>("brindlekit.input.gamepad.lists.BkGamepadAnalogStateList")
      .field<&S::status>("status")
      .accessor("gamepad", [](rt::Object& o) { return objectValue(static_cast<S&>(o).gamepad); })
      .method("checkXY", [](S& l, rt::Args a) { return rt::Dynamic(l.checkXY(intArg(a, 0))); })
      .method("checkX", [](S& l, rt::Args a) { return rt::Dynamic(l.checkX(intArg(a, 0))); })
      .method("checkY", [](S& l, rt::Args a) { return rt::Dynamic(l.checkY(intArg(a, 0))); })
      .method("checkRaw", [](S& l, rt::Args a) { return rt::Dynamic(l.checkRaw(intArg(a, 0), intArg(a, 1))); })
      .accessor<&S::get_LEFT_STICK>("LEFT_STICK")
      .accessor<&S::get_LEFT_STICK_X>("LEFT_STICK_X")
      .accessor<&S::get_LEFT_STICK_Y>("LEFT_STICK_Y")
      .accessor<&S::get_RIGHT_STICK>("RIGHT_STICK")
      .accessor<&S::get_RIGHT_STICK_X>("RIGHT_STICK_X")
      .accessor<&S::get_RIGHT_STICK_Y>("RIGHT_STICK_Y");
  using V = BkGamepadAnalogValueList;
  // The named properties are computed by their getters at each read. The three methods take an id
  // instead, and a missing or non-numeric id is passed on as 0.
  rt::ClassBuilder<V>("brindlekit.input.gamepad.lists.BkGamepadAnalogValueList")
      .accessor<&V::get_LEFT_STICK_X>("LEFT_STICK_X")
      .accessor<&V::get_LEFT_STICK_Y>("LEFT_STICK_Y")
      .accessor<&V::get_RIGHT_STICK_X>("RIGHT_STICK_X")
      .accessor<&V::get_RIGHT_STICK_Y>("RIGHT_STICK_Y")
      .accessor<&V::get_LEFT_TRIGGER>("LEFT_TRIGGER")
      .accessor<&V::get_RIGHT_TRIGGER>("RIGHT_TRIGGER")
      .accessor<&V::get_POINTER_X>("POINTER_X")
      .accessor<&V::get_POINTER_Y>("POINTER_Y")
      .accessor("gamepad", [](rt::Object& o) { return objectValue(static_cast<V&>(o).gamepad); })
      .method("getAxis", [](V& l, rt::Args a) { return rt::Dynamic(l.getAxis(intArg(a, 0))); })
      .method("getXAxis", [](V& l, rt::Args a) { return rt::Dynamic(l.getXAxis(intArg(a, 0))); })
      .method("getYAxis", [](V& l, rt::Args a) { return rt::Dynamic(l.getYAxis(intArg(a, 0))); });
  using A = BkGamepadAnalogList;
  // Ties the analog lists together: the current values and the two movement states are reached as
  // fields of this one object.
  rt::ClassBuilder<A>("brindlekit.input.gamepad.lists.BkGamepadAnalogList")
      .field<&A::value>("value")
      .field<&A::justMoved>("justMoved")
      .field<&A::justReleased>("justReleased");
  using T = BkGamepadMotionValueList;
  // Has an isSupported property, as the pointer list below does, so a script can ask whether the
  // readings apply to this gamepad before using them.
  rt::ClassBuilder<T>("brindlekit.input.gamepad.lists.BkGamepadMotionValueList")
      .accessor<&T::get_TILT_PITCH>("TILT_PITCH")
      .accessor<&T::get_TILT_ROLL>("TILT_ROLL")
      .accessor<&T::get_isSupported>("isSupported")
      .accessor("gamepad", [](rt::Object& o) { return objectValue(static_cast<T&>(o).gamepad); })
      .method("getAxis", [](T& l, rt::Args a) { return rt::Dynamic(l.getAxis(intArg(a, 0))); });
  using P = BkGamepadPointerValueList;
  rt::ClassBuilder<P>("brindlekit.input.gamepad.lists.BkGamepadPointerValueList")
      .accessor<&P::get_X>("X")
      .accessor<&P::get_Y>("Y")
      .accessor<&P::get_isSupported>("isSupported")
      .accessor("gamepad", [](rt::Object& o) { return objectValue(static_cast<P&>(o).gamepad); })
      .method("getAxis", [](P& l, rt::Args a) { return rt::Dynamic(l.getAxis(intArg(a, 0))); });
}

using GamepadBuilder = rt::ClassBuilder<BkGamepad>;
using ManagerBuilder = rt::ClassBuilder<BkGamepadManager>;

// Sets up the gamepad's factory and its properties. Plain members are exposed with field; those
// that need a conversion, a check or the C++ setter have accessors. So writing deadZone goes
// through set_deadZone, while writing _deadZone reaches the member directly.
void gamepadFields(GamepadBuilder& pad) {
  using G = BkGamepad;
  pad.factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Held in a local reference so that the manager stays alive while its raw pointer is
        // passed to the constructor. Without a second argument the pointer is null.
        auto manager = objectArg<BkGamepadManager>(a, 1);
        std::optional<BkGamepadModel> model;
        // Keeps "no model given" apart from "unknown model": a missing or non-numeric third
        // argument leaves the optional empty, whereas a number outside the enumeration, such as
        // 99, is passed on as UNKNOWN.
        if (a.size() > 2 && a[2].isNumber()) model = modelOf(a[2]);
        return rt::make<G>(intArg(a, 0), manager.get(), model, a.size() > 3 ? attachmentOf(a[3]) : std::nullopt);
      })
      .field<&G::id>("id")
      .accessor("name", [](rt::Object& o) { return optionalText(static_cast<G&>(o).get_name()); })
      .accessor("model", [](rt::Object& o) { return modelValue(static_cast<G&>(o).get_model()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<G&>(o).set_model(modelWritten(v)); })
      .accessor("detectedModel", [](rt::Object& o) { return modelValue(static_cast<G&>(o).detectedModel); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<G&>(o).detectedModel = modelWritten(v); })
      .field<&G::mapping>("mapping")
      .field<&G::connected>("connected")
      .accessor("attachment", [](rt::Object& o) { return attachmentValue(static_cast<G&>(o).attachment); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // attachmentOf gives an empty optional both for null and for a value it cannot
                  // read, so the original value is looked at again below: null clears the
                  // attachment, while 7 or a text throws.
                  const auto attachment = attachmentOf(v);
                  if (!v.isNull() && !attachment) {
                    throw rt::ConversionError(v, "a value of brindlekit.input.gamepad.BkGamepadAttachment");
                  }
                  // Goes through the setter, not the field, and is reached after the check, so a
                  // refused value leaves the gamepad's attachment as it was.
                  static_cast<G&>(o).set_attachment(attachment);
                })
      .accessor<&G::get_deadZone, &G::set_deadZone>("deadZone")
      .accessor("deadZoneMode",
                [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<G&>(o).deadZoneMode)); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Only 1 selects CIRCULAR; any other value, null included, selects
                  // INDEPENDENT_AXES without an error.
                  static_cast<G&>(o).deadZoneMode = v.isNumber() && v.toInt() == 1 ? BkGamepadDeadZoneMode::CIRCULAR
                                                                                    : BkGamepadDeadZoneMode::INDEPENDENT_AXES;
                })
      .field<&G::pressed>("pressed")
      .field<&G::released>("released")
      .field<&G::justPressed>("justPressed")
      .field<&G::justReleased>("justReleased")
      .field<&G::analog>("analog")
      .field<&G::motion>("motion")
      .field<&G::pointer>("pointer")
      .accessor("axis", [](rt::Object& o) { return listValue(static_cast<G&>(o).axis); })
      .field<&G::axisActive>("axisActive")
      .accessor("manager", [](rt::Object& o) { return objectValue(static_cast<G&>(o).manager); })
      .field<&G::_deadZone>("_deadZone")
      .field<&G::_device>("_device");
}

// Methods that return nothing in C++ give null to the script. The default arguments declared in
// C++ do not apply to calls by name, so they are spelled out here: a missing state is passed as 1
// for anyButton and as 0 for the status and button-array checks.
void gamepadMethods(GamepadBuilder& pad) {
  using G = BkGamepad;
  // Buttons travel as views of their input state (null where a raw id
  // has no button yet); getButton makes no button past kMaxRawID.
  pad.accessor("buttons",
               [](rt::Object& o) {
                 auto list = rt::make<rt::DynamicArray>();
                 // An entry is pushed for every slot, empty ones too, so a view's position in the
                 // array remains the button's raw id.
                 for (const auto& button : static_cast<G&>(o).buttons) list->push(BkInputView::of(button.get()));
                 return rt::Dynamic(list);
               })
      .method("getButton", [](G& g, rt::Args a) { return BkInputView::of(g.getButton(intArg(a, 0))); });
  pad.method("destroy", [](G& g, rt::Args) { g.destroy(); return rt::Dynamic(); })
      .method("reset", [](G& g, rt::Args) { g.reset(); return rt::Dynamic(); })
      .method("update", [](G& g, rt::Args) { g.update(); return rt::Dynamic(); })
      .method("toString", [](G& g, rt::Args) { return rt::Dynamic(g.toString()); })
      .method("get_name", [](G& g, rt::Args) { return optionalText(g.get_name()); })
      .method("set_model", [](G& g, rt::Args a) { return modelValue(g.set_model(modelWritten(a.empty() ? rt::Dynamic() : a[0]))); })
      .method("createMappingForModel", [](G& g, rt::Args a) {
        // Uses the lenient modelOf, so a missing or unreadable model yields the mapping for
        // UNKNOWN. set_model, by contrast, uses modelWritten and throws for an unreadable one,
        // though it also takes null as UNKNOWN.
        return rt::Dynamic(g.createMappingForModel(modelOf(a.empty() ? rt::Dynamic() : a[0])));
      })
      .method("set_attachment", [](G& g, rt::Args a) {
        // More forgiving than assigning the attachment property: an unreadable argument is treated
        // like null here and does not throw.
        return attachmentValue(g.set_attachment(a.empty() ? std::nullopt : attachmentOf(a[0])));
      })
      .method("get_deadZone", [](G& g, rt::Args) { return rt::Dynamic(g.get_deadZone()); })
      .method("set_deadZone", [](G& g, rt::Args a) { return rt::Dynamic(g.set_deadZone(numberArg(a, 0))); })
      .method("checkStatus", [](G& g, rt::Args a) { return rt::Dynamic(g.checkStatus(intArg(a, 0), intArg(a, 1))); })
      .method("checkStatusRaw",
              [](G& g, rt::Args a) { return rt::Dynamic(g.checkStatusRaw(intArg(a, 0), intArg(a, 1))); })
      .method("anyButton", [](G& g, rt::Args a) { return rt::Dynamic(g.anyButton(intArg(a, 0, 1))); })
      .method("anyInput", [](G& g, rt::Args) { return rt::Dynamic(g.anyInput()); })
      .method("checkButtonArrayState", [](G& g, rt::Args a) {
        // The check takes a pointer to the list, so the converted ids are put in a local variable
        // that lasts for the whole call.
        const std::vector<int32_t> ids = idsArg(a, 0);
        return rt::Dynamic(g.checkButtonArrayState(&ids, intArg(a, 1)));
      })
      .method("checkButtonArrayStateRaw", [](G& g, rt::Args a) {
        const std::vector<int32_t> ids = idsArg(a, 0);
        return rt::Dynamic(g.checkButtonArrayStateRaw(&ids, intArg(a, 1)));
      })
      .method("anyPressed", [](G& g, rt::Args a) { return rt::Dynamic(g.anyPressed(idsArg(a, 0))); })
      .method("anyJustPressed", [](G& g, rt::Args a) { return rt::Dynamic(g.anyJustPressed(idsArg(a, 0))); })
      .method("anyJustReleased", [](G& g, rt::Args a) { return rt::Dynamic(g.anyJustReleased(idsArg(a, 0))); })
      .method("anyPressedRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.anyPressedRaw(idsArg(a, 0))); })
      .method("anyJustPressedRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.anyJustPressedRaw(idsArg(a, 0))); })
      .method("anyJustReleasedRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.anyJustReleasedRaw(idsArg(a, 0))); })
      .method("firstPressedRawID", [](G& g, rt::Args) { return rt::Dynamic(g.firstPressedRawID()); })
      .method("firstJustPressedRawID", [](G& g, rt::Args) { return rt::Dynamic(g.firstJustPressedRawID()); })
      .method("firstJustReleasedRawID", [](G& g, rt::Args) { return rt::Dynamic(g.firstJustReleasedRawID()); })
      .method("firstPressedID", [](G& g, rt::Args) { return rt::Dynamic(g.firstPressedID()); })
      .method("firstJustPressedID", [](G& g, rt::Args) { return rt::Dynamic(g.firstJustPressedID()); })
      .method("firstJustReleasedID", [](G& g, rt::Args) { return rt::Dynamic(g.firstJustReleasedID()); })
      .method("getInputLabel", [](G& g, rt::Args a) { return optionalText(g.getInputLabel(intArg(a, 0))); });
}

// Adds the axis queries and the two axis handlers. Several methods take a stick object rather than
// an id; with no argument they are called with a null stick.
void gamepadAxes(GamepadBuilder& pad) {
  using G = BkGamepad;
  using S = BkGamepadAnalogStick;
  pad.method("getAxisValue", [](G& g, rt::Args a) { return rt::Dynamic(g.getAxisValue(intArg(a, 0))); })
      .method("applyAxisFlip",
              [](G& g, rt::Args a) { return rt::Dynamic(g.applyAxisFlip(numberArg(a, 0), intArg(a, 1))); })
      .method("getAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getAxis(intArg(a, 0))); })
      .method("getAxisRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.getAxisRaw(intArg(a, 0))); })
      .method("getAnalogAxisValueIndependent",
              [](G& g, rt::Args a) { return rt::Dynamic(g.getAnalogAxisValueIndependent(intArg(a, 0))); })
      .method("getAnalogAxisValueCircular", [](G& g, rt::Args a) {
        // The order of the arguments matters: first the stick, then the axis as a number.
        return rt::Dynamic(g.getAnalogAxisValueCircular(objectArg<S>(a, 0).get(), intArg(a, 1)));
      })
      .method("getAnalogXAxisValue",
              [](G& g, rt::Args a) { return rt::Dynamic(g.getAnalogXAxisValue(objectArg<S>(a, 0).get())); })
      .method("getAnalogYAxisValue",
              [](G& g, rt::Args a) { return rt::Dynamic(g.getAnalogYAxisValue(objectArg<S>(a, 0).get())); })
      .method("getXAxisRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.getXAxisRaw(objectArg<S>(a, 0).get())); })
      .method("getYAxisRaw", [](G& g, rt::Args a) { return rt::Dynamic(g.getYAxisRaw(objectArg<S>(a, 0).get())); })
      .method("getXAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getXAxis(intArg(a, 0))); })
      .method("getYAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getYAxis(intArg(a, 0))); })
      .method("getAnalogAxes", [](G& g, rt::Args a) { return rt::Dynamic(g.getAnalogAxes(intArg(a, 0))); })
      .method("getAnalogStickByAxis",
              [](G& g, rt::Args a) { return objectValue(g.getAnalogStickByAxis(intArg(a, 0))); })
      .method("isAxisForAnalogStick",
              [](G& g, rt::Args a) { return rt::Dynamic(g.isAxisForAnalogStick(intArg(a, 0))); })
      .method("handleAxisMove", [](G& g, rt::Args a) {
        // Absent values are passed as 0, so a call with the axis alone reports a value of 0 for
        // both numbers.
        g.handleAxisMove(intArg(a, 0), numberArg(a, 1), numberArg(a, 2));
        return rt::Dynamic();
      })
      .method("handleAxisMoveSub", [](G& g, rt::Args a) {
        // The sign is not read with numberArg, because that would turn a missing sign into 0
        // rather than the neutral 1. A script may therefore leave out the fifth argument.
        const double sign = a.size() > 4 && a[4].isNumber() ? a[4].toFloat() : 1.0;
        g.handleAxisMoveSub(objectArg<S>(a, 0).get(), intArg(a, 1), numberArg(a, 2), numberArg(a, 3), sign);
        return rt::Dynamic();
      });
}

// Sets up the manager's factory, properties and statics. _gamepads and _activeGamepads have
// getters alone and are read as copies, so a script cannot connect or drop a gamepad by editing
// them; addGamepad, createByID and the remove methods do that.
void managerFields(ManagerBuilder& manager) {
  using M = BkGamepadManager;
  manager.factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<M>(); })
      .field<&M::firstActive>("firstActive")
      .field<&M::lastActive>("lastActive")
      .accessor<&M::get_numActiveGamepads>("numActiveGamepads")
      .accessor("globalDeadZone",
                [](rt::Object& o) {
                  // Null means that no global dead zone is set, which differs from a global dead
                  // zone of 0.
                  const auto& zone = static_cast<M&>(o).globalDeadZone;
                  return zone ? rt::Dynamic(*zone) : rt::Dynamic();
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Assigning anything but a number, null included, clears the global dead zone.
                  static_cast<M&>(o).globalDeadZone = v.isNumber() ? std::optional<double>(v.toFloat()) : std::nullopt;
                })
      .field<&M::deviceConnected>("deviceConnected")
      .field<&M::deviceDisconnected>("deviceDisconnected")
      .accessor("_gamepads", [](rt::Object& o) { return listValue(static_cast<M&>(o)._gamepads); })
      .accessor("_activeGamepads", [](rt::Object& o) { return listValue(static_cast<M&>(o)._activeGamepads); })
      .staticField<&M::_gameInput>("_gameInput")
      .staticMethod("getModelFromDeviceName", [](rt::Args a) {
        std::optional<std::string> name;
        // A missing or non-text name stays an empty optional, which getModelFromDeviceName
        // accepts, so a device without a name can be asked about too.
        if (!a.empty() && a[0].isString()) name = a[0].asString();
        return modelValue(M::getModelFromDeviceName(name));
      });
}

// The device of a platform "deviceAdded" or "deviceRemoved" event: the
// event's `device`, or the device itself when a script passes it alone.
host::GameInputDevice& eventDevice(rt::Args a, const char* caller) {
  // With no argument this is null; the lookup below is then skipped and the call ends in the error
  // at the bottom.
  const rt::Dynamic given = a.empty() ? rt::Dynamic() : a[0];
  rt::Dynamic device = given;
  // A value that is itself a device is used as given; any other non-null value is taken for an
  // event and its "device" property is read. isInstance is tested first because asInstance is
  // meant for values that hold an object.
  if (!given.isNull() && !(given.isInstance() && rt::dynamicCast<host::GameInputDevice>(given.asInstance()))) {
    device = rt::Reflect::getProperty(given, "device");
  }
  // Checked again whichever way the value was found, since the event's property may hold null or
  // an object of another class.
  auto found = device.isInstance() ? rt::dynamicCast<host::GameInputDevice>(device.asInstance()) : nullptr;
  // The caller's name goes into the message, so the script's author can see which of the two
  // handlers got the wrong argument.
  if (!found) throw rt::Error(std::string(caller) + ": an event with a game-input device is expected");
  // The device is lent, not handed over: the local reference ends here, so the value the script
  // passed has to keep the device alive while the caller uses it.
  return *found;
}

// Sets up the manager's methods. Its onDeviceAdded and onDeviceRemoved overrides are private, so
// the handlers registered under those names call addGamepad and removeGamepad, which is what the
// overrides do. getActiveGamepads and getActiveGamepadIDs take no output list by name and give a
// new array each time.
void managerMethods(ManagerBuilder& manager) {
  using M = BkGamepadManager;
  using D = host::GameInputDevice;
  using S = BkGamepadAnalogStick;
  manager.method("update", [](M& m, rt::Args) { m.update(); return rt::Dynamic(); })
      .method("reset", [](M& m, rt::Args) { m.reset(); return rt::Dynamic(); })
      .method("onFocus", [](M& m, rt::Args) { m.onFocus(); return rt::Dynamic(); })
      .method("onFocusLost", [](M& m, rt::Args) { m.onFocusLost(); return rt::Dynamic(); })
      .method("destroy", [](M& m, rt::Args) { m.destroy(); return rt::Dynamic(); })
      .method("addGamepad", [](M& m, rt::Args a) { m.addGamepad(objectArg<D>(a, 0).get()); return rt::Dynamic(); })
      .method("createByID", [](M& m, rt::Args a) {
        // As in the gamepad's factory, a model that is left out stays empty, while a number
        // outside the enumeration is passed as UNKNOWN.
        std::optional<BkGamepadModel> model;
        if (a.size() > 1 && a[1].isNumber()) model = modelOf(a[1]);
        return rt::Dynamic(m.createByID(intArg(a, 0), model));
      })
      .method("removeGamepad", [](M& m, rt::Args a) { m.removeGamepad(objectArg<D>(a, 0).get()); return rt::Dynamic(); })
      .method("removeByID", [](M& m, rt::Args a) { m.removeByID(intArg(a, 0)); return rt::Dynamic(); })
      // As the platform's listeners do: the event's device is added or removed.
      .method("onDeviceAdded",
              [](M& m, rt::Args a) { m.addGamepad(&eventDevice(a, "onDeviceAdded")); return rt::Dynamic(); })
      .method("onDeviceRemoved",
              [](M& m, rt::Args a) { m.removeGamepad(&eventDevice(a, "onDeviceRemoved")); return rt::Dynamic(); })
      .method("findGamepadIndex", [](M& m, rt::Args a) { return rt::Dynamic(m.findGamepadIndex(objectArg<D>(a, 0).get())); })
      .method("getByID", [](M& m, rt::Args a) { return objectValue(m.getByID(intArg(a, 0))); })
      .method("get_numActiveGamepads", [](M& m, rt::Args) { return rt::Dynamic(m.get_numActiveGamepads()); })
      .method("getFirstActiveGamepad", [](M& m, rt::Args) { return objectValue(m.getFirstActiveGamepad()); })
      .method("getFirstActiveGamepadID", [](M& m, rt::Args) { return rt::Dynamic(m.getFirstActiveGamepadID()); })
      .method("getActiveGamepads", [](M& m, rt::Args) { return listValue(m.getActiveGamepads()); })
      .method("getActiveGamepadIDs", [](M& m, rt::Args) { return listValue(m.getActiveGamepadIDs()); })
      .method("anyButton", [](M& m, rt::Args a) { return rt::Dynamic(m.anyButton(intArg(a, 0, 1))); })
      .method("anyInput", [](M& m, rt::Args) { return rt::Dynamic(m.anyInput()); })
      .method("anyHasState", [](M& m, rt::Args a) { return rt::Dynamic(m.anyHasState(intArg(a, 0), intArg(a, 1))); })
      .method("anyPressed", [](M& m, rt::Args a) { return rt::Dynamic(m.anyPressed(intArg(a, 0))); })
      .method("anyJustPressed", [](M& m, rt::Args a) { return rt::Dynamic(m.anyJustPressed(intArg(a, 0))); })
      .method("anyJustReleased", [](M& m, rt::Args a) { return rt::Dynamic(m.anyJustReleased(intArg(a, 0))); })
      .method("anyMovedXAxis", [](M& m, rt::Args a) { return rt::Dynamic(m.anyMovedXAxis(objectArg<S>(a, 0).get())); })
      .method("anyMovedYAxis", [](M& m, rt::Args a) { return rt::Dynamic(m.anyMovedYAxis(objectArg<S>(a, 0).get())); });
}

// The raw-id classes: their sticks alone, read and replaced by name.
template <class R>
void registerTwoSticks(const char* name) {
  // The sticks are static members, so replacing one by name changes it for all code that reads
  // that static. The template keyword is required because the builder's type depends on R; without
  // it the following < would be parsed as a comparison.
  rt::ClassBuilder<R>(name)
      .template staticField<&R::LEFT_ANALOG_STICK>("LEFT_ANALOG_STICK")
      .template staticField<&R::RIGHT_ANALOG_STICK>("RIGHT_ANALOG_STICK");
}
// For the controllers that have a single stick. It is called LEFT_ANALOG_STICK on the right
// Joy-Con as well, so scripts use the same name for both.
template <class R>
void registerOneStick(const char* name) {
  rt::ClassBuilder<R>(name).template staticField<&R::LEFT_ANALOG_STICK>("LEFT_ANALOG_STICK");
}
// The Wii classes have a third stick object, REMOTE_DPAD, beside the usual two.
template <class R>
void registerWiiSticks(const char* name) {
  rt::ClassBuilder<R>(name)
      .template staticField<&R::REMOTE_DPAD>("REMOTE_DPAD")
      .template staticField<&R::LEFT_ANALOG_STICK>("LEFT_ANALOG_STICK")
      .template staticField<&R::RIGHT_ANALOG_STICK>("RIGHT_ANALOG_STICK");
}

// Each class goes to the helper that matches the static sticks it declares; choosing a helper that
// names a stick the class does not have fails to compile.
void registerRawIDs() {
  registerTwoSticks<XInputID>("brindlekit.input.gamepad.id.XInputID");
  registerTwoSticks<PS4ID>("brindlekit.input.gamepad.id.PS4ID");
  registerTwoSticks<PSVitaID>("brindlekit.input.gamepad.id.PSVitaID");
  registerTwoSticks<LogitechID>("brindlekit.input.gamepad.id.LogitechID");
  registerTwoSticks<OUYAID>("brindlekit.input.gamepad.id.OUYAID");
  registerTwoSticks<MFiID>("brindlekit.input.gamepad.id.MFiID");
  registerTwoSticks<SwitchProID>("brindlekit.input.gamepad.id.SwitchProID");
  registerOneStick<SwitchJoyconLeftID>("brindlekit.input.gamepad.id.SwitchJoyconLeftID");
  registerOneStick<SwitchJoyconRightID>("brindlekit.input.gamepad.id.SwitchJoyconRightID");
  registerWiiSticks<WiiRemoteID>("brindlekit.input.gamepad.id.WiiRemoteID");
  registerWiiSticks<MayflashWiiRemoteID>("brindlekit.input.gamepad.id.MayflashWiiRemoteID");
}

// Only the two conversions: the constants and the maps are not reachable by name.
void registerInputIDs() {
  rt::ClassBuilder<BkGamepadInputID>("brindlekit.input.gamepad.BkGamepadInputID")
      .staticMethod("fromString",
                    [](rt::Args a) {
                      // An argument that is missing or is not a text is passed on as an empty
                      // string, so the answer is left to fromString and nothing is thrown here.
                      const bool text = !a.empty() && a[0].isString();
                      return rt::Dynamic(BkGamepadInputID::fromString(text ? a[0].asString() : std::string()));
                    })
      .staticMethod("toString", [](rt::Args a) { return optionalText(BkGamepadInputID::toString(intArg(a, 0))); });
}

}  // namespace

// Defined here instead of beside the rest of the manager, because it needs the helpers of the
// unnamed namespace above.
void BkGamepadManager::registerClasses() {
  // Makes repeated calls harmless. The manager is the class looked up because it is handled last,
  // so finding it means that an earlier call has already come through the other registrations.
  if (rt::ClassRegistry::instance().classOf<BkGamepadManager>()) return;
  registerEnums();
  registerInputIDs();
  registerStick();
  registerRawIDs();
  registerMappings();
  registerLists();
  // One builder is passed by reference through the three functions below, so fields, methods and
  // axis queries all land on the same registered class.
  GamepadBuilder pad("brindlekit.input.gamepad.BkGamepad");
  gamepadFields(pad);
  gamepadMethods(pad);
  gamepadAxes(pad);
  // The manager comes after the gamepad and uses the same pattern: one builder, filled first with
  // fields and then with methods.
  ManagerBuilder manager("brindlekit.input.gamepad.BkGamepadManager");
  managerFields(manager);
  managerMethods(manager);
}

}  // namespace brindlekit

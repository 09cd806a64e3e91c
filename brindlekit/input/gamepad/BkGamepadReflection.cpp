// Gamepads reached by name: the manager, its gamepads with their button,
// analog, motion and pointer lists, the sticks, the logical ids, every model
// mapping (made by name with an optional attachment) and the enumerations.
// Enumeration values travel as their index.
#include "brindlekit/input/gamepad/BkGamepadManager.h"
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
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

namespace brindlekit {

namespace {

int32_t intArg(rt::Args a, size_t i, int32_t fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
rt::Dynamic optionalText(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : rt::Dynamic(); }
std::optional<BkGamepadAttachment> attachmentOf(const rt::Dynamic& value) {
  if (!value.isNumber()) return std::nullopt;
  const int32_t index = value.toInt();
  if (index < 0 || index > static_cast<int32_t>(BkGamepadAttachment::NONE)) return std::nullopt;
  return static_cast<BkGamepadAttachment>(index);
}
rt::Dynamic attachmentValue(const std::optional<BkGamepadAttachment>& attachment) {
  return attachment ? rt::Dynamic(static_cast<int32_t>(*attachment)) : rt::Dynamic();
}

template <size_t N>
void registerEnum(const char* name, const char* const (&values)[N]) {
  if (rt::ClassRegistry::instance().findEnum(name)) return;
  auto& info = rt::ClassRegistry::instance().addEnum(name);
  for (size_t i = 0; i < N; ++i) info.value(values[i], rt::Dynamic(static_cast<int32_t>(i)));
}

void registerEnums() {
  static const char* const models[] = {"LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT", "MAYFLASH_WII_REMOTE",
                                       "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT",
                                       "SWITCH_JOYCON_RIGHT", "UNKNOWN"};
  static const char* const attachments[] = {"WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER", "NONE"};
  static const char* const digitalModes[] = {"BOTH", "ONLY_DIGITAL", "ONLY_ANALOG"};
  static const char* const deadZoneModes[] = {"INDEPENDENT_AXES", "CIRCULAR"};
  static const char* const manufacturers[] = {"AdobeWindows", "GooglePepper", "Unknown"};
  registerEnum("brindlekit.input.gamepad.BkGamepadModel", models);
  registerEnum("brindlekit.input.gamepad.BkGamepadAttachment", attachments);
  registerEnum("brindlekit.input.gamepad.BkAnalogToDigitalMode", digitalModes);
  registerEnum("brindlekit.input.gamepad.BkGamepadDeadZoneMode", deadZoneModes);
  registerEnum("brindlekit.input.gamepad.mappings.Manufacturer", manufacturers);
}

void registerStick() {
  using S = BkGamepadAnalogStick;
  rt::ClassBuilder<S>("brindlekit.input.gamepad.BkGamepadAnalogStick")
      .field<&S::x>("x")
      .field<&S::y>("y")
      .field<&S::rawUp>("rawUp")
      .field<&S::rawDown>("rawDown")
      .field<&S::rawLeft>("rawLeft")
      .field<&S::rawRight>("rawRight")
      .field<&S::digitalThreshold>("digitalThreshold")
      .method("toString", [](S& s, rt::Args) { return rt::Dynamic(s.toString()); })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(intArg(a, 0), intArg(a, 1)); });
}

template <class M>
void registerMapping(const char* name) {
  rt::ClassBuilder<M, BkGamepadMapping>(name).factory([](rt::Args a) -> rt::Ref<rt::Object> {
    return rt::make<M>(a.empty() ? std::nullopt : attachmentOf(a[0]));
  });
}

void registerMappings() {
  using M = BkGamepadMapping;
  rt::ClassBuilder<M>("brindlekit.input.gamepad.mappings.BkGamepadMapping")
      .field<&M::supportsMotion>("supportsMotion")
      .field<&M::supportsPointer>("supportsPointer")
      .field<&M::leftStick>("leftStick")
      .field<&M::rightStick>("rightStick")
      .accessor("attachment", [](rt::Object& o) { return attachmentValue(static_cast<M&>(o).attachment); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<M&>(o).set_attachment(attachmentOf(v)); })
      .method("getID", [](M& m, rt::Args a) { return rt::Dynamic(m.getID(intArg(a, 0))); })
      .method("getRawID", [](M& m, rt::Args a) { return rt::Dynamic(m.getRawID(intArg(a, 0))); })
      .method("isAxisFlipped", [](M& m, rt::Args a) { return rt::Dynamic(m.isAxisFlipped(intArg(a, 0))); })
      .method("isAxisForMotion", [](M& m, rt::Args a) { return rt::Dynamic(m.isAxisForMotion(intArg(a, 0))); })
      .method("getInputLabel", [](M& m, rt::Args a) { return optionalText(m.getInputLabel(intArg(a, 0))); })
      .method("getAnalogStick", [](M& m, rt::Args a) {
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

void registerLists() {
  using B = BkBaseGamepadList;
  rt::ClassBuilder<B>("brindlekit.input.gamepad.lists.BkBaseGamepadList")
      .field<&B::status>("status")
      .accessor<&B::get_ANY>("ANY")
      .accessor<&B::get_ALL>("ALL")
      .accessor<&B::get_NONE>("NONE")
      .method("check", [](B& l, rt::Args a) { return rt::Dynamic(l.check(intArg(a, 0))); })
      .method("checkRaw", [](B& l, rt::Args a) { return rt::Dynamic(l.checkRaw(intArg(a, 0))); });
  rt::ClassBuilder<BkGamepadButtonList, B> buttons("brindlekit.input.gamepad.lists.BkGamepadButtonList");
#define BK_GAMEPAD_BUTTON_ACCESSOR(NAME) buttons.accessor<&BkGamepadButtonList::get_##NAME>(#NAME);
  BK_GAMEPAD_BUTTON_LIST(BK_GAMEPAD_BUTTON_ACCESSOR)
#undef BK_GAMEPAD_BUTTON_ACCESSOR
  using S = BkGamepadAnalogStateList;
  rt::ClassBuilder<S>("brindlekit.input.gamepad.lists.BkGamepadAnalogStateList")
      .field<&S::status>("status")
      .accessor<&S::get_LEFT_STICK>("LEFT_STICK")
      .accessor<&S::get_LEFT_STICK_X>("LEFT_STICK_X")
      .accessor<&S::get_LEFT_STICK_Y>("LEFT_STICK_Y")
      .accessor<&S::get_RIGHT_STICK>("RIGHT_STICK")
      .accessor<&S::get_RIGHT_STICK_X>("RIGHT_STICK_X")
      .accessor<&S::get_RIGHT_STICK_Y>("RIGHT_STICK_Y");
  using V = BkGamepadAnalogValueList;
  rt::ClassBuilder<V>("brindlekit.input.gamepad.lists.BkGamepadAnalogValueList")
      .accessor<&V::get_LEFT_STICK_X>("LEFT_STICK_X")
      .accessor<&V::get_LEFT_STICK_Y>("LEFT_STICK_Y")
      .accessor<&V::get_RIGHT_STICK_X>("RIGHT_STICK_X")
      .accessor<&V::get_RIGHT_STICK_Y>("RIGHT_STICK_Y")
      .accessor<&V::get_LEFT_TRIGGER>("LEFT_TRIGGER")
      .accessor<&V::get_RIGHT_TRIGGER>("RIGHT_TRIGGER")
      .accessor<&V::get_POINTER_X>("POINTER_X")
      .accessor<&V::get_POINTER_Y>("POINTER_Y")
      .method("getAxis", [](V& l, rt::Args a) { return rt::Dynamic(l.getAxis(intArg(a, 0))); });
  using A = BkGamepadAnalogList;
  rt::ClassBuilder<A>("brindlekit.input.gamepad.lists.BkGamepadAnalogList")
      .field<&A::value>("value")
      .field<&A::justMoved>("justMoved")
      .field<&A::justReleased>("justReleased");
  using T = BkGamepadMotionValueList;
  rt::ClassBuilder<T>("brindlekit.input.gamepad.lists.BkGamepadMotionValueList")
      .accessor<&T::get_TILT_PITCH>("TILT_PITCH")
      .accessor<&T::get_TILT_ROLL>("TILT_ROLL")
      .accessor<&T::get_isSupported>("isSupported");
  using P = BkGamepadPointerValueList;
  rt::ClassBuilder<P>("brindlekit.input.gamepad.lists.BkGamepadPointerValueList")
      .accessor<&P::get_X>("X")
      .accessor<&P::get_Y>("Y")
      .accessor<&P::get_isSupported>("isSupported");
}

void registerGamepad() {
  using G = BkGamepad;
  rt::ClassBuilder<G>("brindlekit.input.gamepad.BkGamepad")
      .field<&G::id>("id")
      .field<&G::connected>("connected")
      .field<&G::mapping>("mapping")
      .field<&G::pressed>("pressed")
      .field<&G::released>("released")
      .field<&G::justPressed>("justPressed")
      .field<&G::justReleased>("justReleased")
      .field<&G::analog>("analog")
      .field<&G::motion>("motion")
      .field<&G::pointer>("pointer")
      .field<&G::_deadZone>("_deadZone")
      .accessor<&G::get_deadZone, &G::set_deadZone>("deadZone")
      .accessor("name", [](rt::Object& o) { return optionalText(static_cast<G&>(o).get_name()); })
      .accessor("model", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<G&>(o).get_model())); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  static_cast<G&>(o).set_model(static_cast<BkGamepadModel>(v.isNumber() ? v.toInt() : 0));
                })
      .accessor("attachment", [](rt::Object& o) { return attachmentValue(static_cast<G&>(o).attachment); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<G&>(o).set_attachment(attachmentOf(v)); })
      .method("checkStatus",
              [](G& g, rt::Args a) { return rt::Dynamic(g.checkStatus(intArg(a, 0), intArg(a, 1))); })
      .method("anyButton", [](G& g, rt::Args a) { return rt::Dynamic(g.anyButton(intArg(a, 0, 1))); })
      .method("anyInput", [](G& g, rt::Args) { return rt::Dynamic(g.anyInput()); })
      .method("getAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getAxis(intArg(a, 0))); })
      .method("getXAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getXAxis(intArg(a, 0))); })
      .method("getYAxis", [](G& g, rt::Args a) { return rt::Dynamic(g.getYAxis(intArg(a, 0))); })
      .method("firstJustPressedID", [](G& g, rt::Args) { return rt::Dynamic(g.firstJustPressedID()); })
      .method("getInputLabel", [](G& g, rt::Args a) { return optionalText(g.getInputLabel(intArg(a, 0))); })
      .method("toString", [](G& g, rt::Args) { return rt::Dynamic(g.toString()); });
}

void registerManager() {
  using M = BkGamepadManager;
  rt::ClassBuilder<M>("brindlekit.input.gamepad.BkGamepadManager")
      .field<&M::firstActive>("firstActive")
      .field<&M::lastActive>("lastActive")
      .field<&M::deviceConnected>("deviceConnected")
      .field<&M::deviceDisconnected>("deviceDisconnected")
      .accessor<&M::get_numActiveGamepads>("numActiveGamepads")
      .accessor("globalDeadZone",
                [](rt::Object& o) {
                  const auto& zone = static_cast<M&>(o).globalDeadZone;
                  return zone ? rt::Dynamic(*zone) : rt::Dynamic();
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  static_cast<M&>(o).globalDeadZone = v.isNumber() ? std::optional<double>(v.toFloat()) : std::nullopt;
                })
      .method("getByID", [](M& m, rt::Args a) {
        BkGamepad* pad = m.getByID(intArg(a, 0));
        return pad ? rt::Dynamic(rt::Ref<BkGamepad>(pad)) : rt::Dynamic();
      })
      .method("getFirstActiveGamepadID", [](M& m, rt::Args) { return rt::Dynamic(m.getFirstActiveGamepadID()); })
      .method("anyButton", [](M& m, rt::Args a) { return rt::Dynamic(m.anyButton(intArg(a, 0, 1))); })
      .method("anyInput", [](M& m, rt::Args) { return rt::Dynamic(m.anyInput()); })
      .method("anyPressed", [](M& m, rt::Args a) { return rt::Dynamic(m.anyPressed(intArg(a, 0))); })
      .method("anyJustPressed", [](M& m, rt::Args a) { return rt::Dynamic(m.anyJustPressed(intArg(a, 0))); })
      .method("anyJustReleased", [](M& m, rt::Args a) { return rt::Dynamic(m.anyJustReleased(intArg(a, 0))); });
}

// Only the two conversions: the constants and the maps are not reachable by name.
void registerInputIDs() {
  rt::ClassBuilder<BkGamepadInputID>("brindlekit.input.gamepad.BkGamepadInputID")
      .staticMethod("fromString",
                    [](rt::Args a) {
                      const bool text = !a.empty() && a[0].isString();
                      return rt::Dynamic(BkGamepadInputID::fromString(text ? a[0].asString() : std::string()));
                    })
      .staticMethod("toString", [](rt::Args a) { return optionalText(BkGamepadInputID::toString(intArg(a, 0))); });
}

}  // namespace

void BkGamepadManager::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkGamepadManager>()) return;
  registerEnums();
  registerInputIDs();
  registerStick();
  registerMappings();
  registerLists();
  registerGamepad();
  registerManager();
}

}  // namespace brindlekit

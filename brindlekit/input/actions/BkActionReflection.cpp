// The action system reached by name: actions, their inputs, sets, the
// manager with its register, the device record and the three enumerations.
#include "brindlekit/input/actions/ActionSetRegister.h"
#include "brindlekit/input/actions/BkActionInputAnalogClickAndDragMouseMotion.h"
#include "brindlekit/input/actions/BkActionInputAnalogGamepad.h"
#include "brindlekit/input/actions/BkActionInputAnalogMousePosition.h"
#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"
#include "brindlekit/input/actions/BkActionInputDigitalIBkInput.h"
#include "brindlekit/input/actions/BkActionInputDigitalKeyboard.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouse.h"
#include "brindlekit/input/actions/BkActionInputDigitalMouseWheel.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/actions/BkInputDeviceObject.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
int32_t intArg(rt::Args a, size_t i, int32_t fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
double numberArg(rt::Args a, size_t i, double fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toFloat() : fallback;
}
bool boolArg(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }
template <class T>
rt::Ref<T> objectArg(rt::Args a, size_t i) {
  return i < a.size() ? rt::fromDynamic<rt::Ref<T>>(a[i]) : nullptr;
}
std::string textArg(rt::Args a, size_t i) {
  return i < a.size() && !a[i].isNull() ? (a[i].isString() ? a[i].asString() : a[i].toString()) : std::string();
}
BkInputDevice deviceArg(rt::Args a, size_t i) { return static_cast<BkInputDevice>(intArg(a, i)); }
// A function value called with the action.
template <class Action>
typename Action::Callback callbackArg(rt::Args a, size_t i) {
  if (i >= a.size() || !a[i].isFunction()) return nullptr;
  rt::Dynamic function = a[i];
  return [function](Action& action) { function.asFunction()->call({rt::Dynamic(rt::refOf(&action))}); };
}

template <class List>
rt::Dynamic listValue(const List& list) {
  auto array = rt::make<rt::DynamicArray>();
  for (const auto& item : list) array->push(rt::Dynamic(item));
  return rt::Dynamic(array);
}

void registerEnums() {
  auto& registry = rt::ClassRegistry::instance();
  if (registry.findEnum("brindlekit.input.actions.BkInputDevice")) return;
  auto& device = registry.addEnum("brindlekit.input.actions.BkInputDevice");
  for (int32_t i = 0; i <= static_cast<int32_t>(BkInputDevice::NONE); ++i) {
    device.value(nameOf(static_cast<BkInputDevice>(i)), rt::Dynamic(i));
  }
  registry.addEnum("brindlekit.input.actions.BkInputType")
      .value("DIGITAL", rt::Dynamic(0))
      .value("ANALOG", rt::Dynamic(1));
  registry.addEnum("brindlekit.input.actions.ResetPolicy")
      .value("NONE", rt::Dynamic(0))
      .value("ALL_SETS", rt::Dynamic(1))
      .value("DEFAULT_SET_ONLY", rt::Dynamic(2));
}

void registerInputs() {
  using I = BkActionInput;
  rt::ClassBuilder<I>("brindlekit.input.actions.BkActionInput")
      .method("get_type", [](I& i, rt::Args) { return rt::Dynamic(static_cast<int32_t>(i.type)); })
      .method("get_device", [](I& i, rt::Args) { return rt::Dynamic(static_cast<int32_t>(i.device)); })
      .field<&I::deviceID>("deviceID")
      .field<&I::destroyed>("destroyed")
      .field<&I::inputID>("inputID")
      .field<&I::trigger>("trigger")
      .method("update", [](I& i, rt::Args) { i.update(); return none(); })
      .method("destroy", [](I& i, rt::Args) { i.destroy(); return none(); })
      .method("check", [](I& i, rt::Args a) {
        auto action = objectArg<BkAction>(a, 0);
        return rt::Dynamic(action ? i.check(*action) : false);
      });
  rt::ClassBuilder<BkActionInputDigital, I>("brindlekit.input.actions.BkActionInputDigital");
  rt::ClassBuilder<BkActionInputDigitalKeyboard, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalKeyboard")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalKeyboard>(intArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalMouse, BkActionInputDigital>("brindlekit.input.actions.BkActionInputDigitalMouse")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalMouse>(intArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalMouseWheel, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalMouseWheel")
      .field<&BkActionInputDigitalMouseWheel::sign>("sign")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalMouseWheel>(boolArg(a, 0), intArg(a, 1));
      });
  rt::ClassBuilder<BkActionInputDigitalGamepad, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalGamepad")
      .method("toString", [](BkActionInputDigitalGamepad& i, rt::Args) { return rt::Dynamic(i.toString()); })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalGamepad>(intArg(a, 0), intArg(a, 1),
                                                     intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
      });
  rt::ClassBuilder<BkActionInputDigitalIBkInput, BkActionInputDigital>(
      "brindlekit.input.actions.BkActionInputDigitalIBkInput");

  using A = BkActionInputAnalog;
  rt::ClassBuilder<A, I>("brindlekit.input.actions.BkActionInputAnalog")
      .field<&A::axis>("axis")
      .field<&A::x>("x")
      .field<&A::y>("y")
      .method("updateValues", [](A& i, rt::Args a) {
        i.updateValues(numberArg(a, 0), numberArg(a, 1));
        return none();
      })
      .method("checkAxis", [](A& i, rt::Args a) { return rt::Dynamic(i.checkAxis(boolArg(a, 0), intArg(a, 1))); });
  using P = BkActionInputAnalogMousePosition;
  rt::ClassBuilder<P, A>("brindlekit.input.actions.BkActionInputAnalogMousePosition")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<P>(intArg(a, 0), intArg(a, 1, A::AXIS_EITHER));
      });
  using M = BkActionInputAnalogMouseMotion;
  rt::ClassBuilder<M, A>("brindlekit.input.actions.BkActionInputAnalogMouseMotion")
      .field<&M::lastX>("lastX")
      .field<&M::lastY>("lastY")
      .field<&M::pixelsPerUnit>("pixelsPerUnit")
      .field<&M::deadZone>("deadZone")
      .field<&M::invertX>("invertX")
      .field<&M::invertY>("invertY")
      .method("updateXYPosition", [](M& m, rt::Args a) {
        m.updateXYPosition(numberArg(a, 0), numberArg(a, 1));
        return none();
      })
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<M>(intArg(a, 0), intArg(a, 1, A::AXIS_EITHER), intArg(a, 2, 10), numberArg(a, 3, 0.1),
                           boolArg(a, 4), boolArg(a, 5));
      });
  using D = BkActionInputAnalogClickAndDragMouseMotion;
  rt::ClassBuilder<D, M>("brindlekit.input.actions.BkActionInputAnalogClickAndDragMouseMotion")
      .field<&D::button>("button")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<D>(intArg(a, 0), intArg(a, 1), intArg(a, 2, A::AXIS_EITHER), intArg(a, 3, 10),
                           numberArg(a, 4, 0.1), boolArg(a, 5), boolArg(a, 6));
      });
  rt::ClassBuilder<BkActionInputAnalogGamepad, A>("brindlekit.input.actions.BkActionInputAnalogGamepad")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputAnalogGamepad>(intArg(a, 0), intArg(a, 1), intArg(a, 2, A::AXIS_EITHER),
                                                    intArg(a, 3, BkInputDeviceID::FIRST_ACTIVE));
      });
}

void registerActions() {
  using A = BkAction;
  rt::ClassBuilder<A>("brindlekit.input.actions.BkAction")
      .method("get_type", [](A& a, rt::Args) { return rt::Dynamic(static_cast<int32_t>(a.type)); })
      .field<&A::name>("name")
      .field<&A::steamHandle>("steamHandle")
      .field<&A::triggered>("triggered")
      .method("get_inputs", [](A& a, rt::Args) { return rt::Dynamic(listValue(a.inputs)); })
      .method("check", [](A& a, rt::Args) { return rt::Dynamic(a.check()); })
      .method("update", [](A& a, rt::Args) { a.update(); return none(); })
      .method("destroy", [](A& a, rt::Args) { a.destroy(); return none(); })
      .method("toString", [](A& a, rt::Args) { return rt::Dynamic(a.toString()); })
      .method("addGenericInput", [](A& a, rt::Args args) {
        a.addGenericInput(objectArg<BkActionInput>(args, 0));
        return rt::Dynamic(rt::refOf(&a));
      })
      .method("checkExists", [](A& a, rt::Args args) {
        return rt::Dynamic(a.checkExists(objectArg<BkActionInput>(args, 0).get()));
      })
      .method("remove", [](A& a, rt::Args args) {
        a.remove(objectArg<BkActionInput>(args, 0), boolArg(args, 1));
        return none();
      })
      .method("removeAll", [](A& a, rt::Args args) {
        a.removeAll(args.empty() || !args[0].isBool() || args[0].asBool());
        return none();
      })
      .method("match", [](A& a, rt::Args args) {
        auto other = objectArg<BkAction>(args, 0);
        return rt::Dynamic(other && a.match(*other));
      });

  using G = BkActionDigital;
  auto self = [](G& g) { return rt::Dynamic(rt::refOf(&g)); };
  rt::ClassBuilder<G, A>("brindlekit.input.actions.BkActionDigital")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<G>(textArg(a, 0), callbackArg<G>(a, 1));
      })
      .method("add", [self](G& g, rt::Args a) { g.add(objectArg<BkActionInput>(a, 0)); return self(g); })
      .method("addKey", [self](G& g, rt::Args a) { g.addKey(intArg(a, 0), intArg(a, 1)); return self(g); })
      .method("addGamepad", [self](G& g, rt::Args a) {
        g.addGamepad(intArg(a, 0), intArg(a, 1), intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
        return self(g);
      })
      .method("addMouse", [self](G& g, rt::Args a) { g.addMouse(intArg(a, 0), intArg(a, 1)); return self(g); })
      .method("addMouseWheel",
              [self](G& g, rt::Args a) { g.addMouseWheel(boolArg(a, 0), intArg(a, 1)); return self(g); });

  using N = BkActionAnalog;
  auto selfAnalog = [](N& n) { return rt::Dynamic(rt::refOf(&n)); };
  rt::ClassBuilder<N, A>("brindlekit.input.actions.BkActionAnalog")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<N>(textArg(a, 0), callbackArg<N>(a, 1));
      })
      .accessor<&N::get_x>("x")
      .accessor<&N::get_y>("y")
      .method("add", [selfAnalog](N& n, rt::Args a) { n.add(objectArg<BkActionInput>(a, 0)); return selfAnalog(n); })
      .method("addGamepad", [selfAnalog](N& n, rt::Args a) {
        n.addGamepad(intArg(a, 0), intArg(a, 1), intArg(a, 2, N::AXIS_EITHER),
                     intArg(a, 3, BkInputDeviceID::FIRST_ACTIVE));
        return selfAnalog(n);
      })
      .method("addMousePosition", [selfAnalog](N& n, rt::Args a) {
        n.addMousePosition(intArg(a, 0), intArg(a, 1, N::AXIS_EITHER));
        return selfAnalog(n);
      })
      .method("addMouseMotion", [selfAnalog](N& n, rt::Args a) {
        n.addMouseMotion(intArg(a, 0), intArg(a, 1, N::AXIS_EITHER), intArg(a, 2, 10), numberArg(a, 3, 0.1),
                         boolArg(a, 4), boolArg(a, 5));
        return selfAnalog(n);
      })
      .method("addMouseClickAndDragMotion", [selfAnalog](N& n, rt::Args a) {
        n.addMouseClickAndDragMotion(intArg(a, 0), intArg(a, 1), intArg(a, 2, N::AXIS_EITHER), intArg(a, 3, 10),
                                     numberArg(a, 4, 0.1), boolArg(a, 5), boolArg(a, 6));
        return selfAnalog(n);
      });
}

void registerSets() {
  using S = BkActionSet;
  rt::ClassBuilder<S>("brindlekit.input.actions.BkActionSet")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(textArg(a, 0)); })
      .field<&S::name>("name")
      .method("get_digitalActions", [](S& s, rt::Args) { return rt::Dynamic(listValue(s.digitalActions)); })
      .method("get_analogActions", [](S& s, rt::Args) { return rt::Dynamic(listValue(s.analogActions)); })
      .field<&S::active>("active")
      .method("toJson", [](S& s, rt::Args) { return rt::Dynamic(s.toJson()); })
      .method("add", [](S& s, rt::Args a) { return rt::Dynamic(s.add(objectArg<BkAction>(a, 0))); })
      .method("remove", [](S& s, rt::Args a) {
        const bool destroy = a.size() < 2 || !a[1].isBool() || a[1].asBool();
        return rt::Dynamic(s.remove(objectArg<BkAction>(a, 0), destroy));
      })
      .method("update", [](S& s, rt::Args) { s.update(); return none(); })
      .method("destroy", [](S& s, rt::Args) { s.destroy(); return none(); })
      .staticMethod("fromJson", [](rt::Args a) {
        return rt::Dynamic(S::fromJson(a.empty() ? rt::Dynamic() : a[0], callbackArg<BkActionDigital>(a, 1),
                                       callbackArg<BkActionAnalog>(a, 2)));
      });

  using R = ActionSetRegister;
  rt::ClassBuilder<R>("brindlekit.input.actions._BkActionManager.ActionSetRegister")
      .field<&R::mouseSet>("mouseSet")
      .field<&R::keyboardSet>("keyboardSet")
      .field<&R::gamepadAllSet>("gamepadAllSet")
      .field<&R::steamControllerAllSet>("steamControllerAllSet")
      .method("get_gamepadSets", [](R& r, rt::Args) { return rt::Dynamic(listValue(r.gamepadSets)); })
      .method("get_steamControllerSets", [](R& r, rt::Args) { return rt::Dynamic(listValue(r.steamControllerSets)); })
      .method("activate", [](R& r, rt::Args a) {
        r.activate(intArg(a, 0), deviceArg(a, 1), intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
        return none();
      });

  using M = BkActionManager;
  rt::ClassBuilder<M>("brindlekit.input.actions.BkActionManager")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<M>(); })
      .method("get_sets", [](M& m, rt::Args) { return rt::Dynamic(listValue(m.sets)); })
      .field<&M::register_>("register")
      .field<&M::defaultSet>("defaultSet")
      .field<&M::deviceDisconnected>("deviceDisconnected")
      .field<&M::deviceConnected>("deviceConnected")
      .field<&M::inputsChanged>("inputsChanged")
      .accessor<&M::get_numSets>("numSets")
      .method("addSet", [](M& m, rt::Args a) { return rt::Dynamic(m.addSet(objectArg<BkActionSet>(a, 0))); })
      .method("removeSet", [](M& m, rt::Args a) {
        const bool destroy = a.size() < 2 || !a[1].isBool() || a[1].asBool();
        return rt::Dynamic(m.removeSet(objectArg<BkActionSet>(a, 0), destroy));
      })
      .method("addAction", [](M& m, rt::Args a) {
        return rt::Dynamic(m.addAction(objectArg<BkAction>(a, 0), intArg(a, 1)));
      })
      .method("removeAction", [](M& m, rt::Args a) {
        return rt::Dynamic(m.removeAction(objectArg<BkAction>(a, 0), intArg(a, 1)));
      })
      .method("getSet", [](M& m, rt::Args a) { return rt::Dynamic(m.getSet(intArg(a, 0))); })
      .method("getSetIndex", [](M& m, rt::Args a) { return rt::Dynamic(m.getSetIndex(textArg(a, 0))); })
      .method("getSetName", [](M& m, rt::Args a) { return rt::Dynamic(m.getSetName(intArg(a, 0))); })
      .method("activateSet", [](M& m, rt::Args a) {
        m.activateSet(intArg(a, 0), deviceArg(a, 1), intArg(a, 2));
        return none();
      })
      .method("deactivateSet", [](M& m, rt::Args a) {
        m.deactivateSet(intArg(a, 0), intArg(a, 1, BkInputDeviceID::ALL));
        return none();
      })
      .method("getSetActivatedForDevice", [](M& m, rt::Args a) {
        return rt::Dynamic(m.getSetActivatedForDevice(deviceArg(a, 0), intArg(a, 1, BkInputDeviceID::ALL)));
      })
      .method("exportToJson", [](M& m, rt::Args) { return rt::Dynamic(m.exportToJson()); })
      .method("initFromJson", [](M& m, rt::Args a) {
        return rt::Dynamic(m.initFromJson(a.empty() ? rt::Dynamic() : a[0], callbackArg<BkActionDigital>(a, 1),
                                          callbackArg<BkActionAnalog>(a, 2)));
      })
      .method("update", [](M& m, rt::Args) { m.update(); return none(); })
      .method("reset", [](M& m, rt::Args) { m.reset(); return none(); })
      .method("destroy", [](M& m, rt::Args) { m.destroy(); return none(); });

  using O = BkInputDeviceObject;
  rt::ClassBuilder<O>("brindlekit.input.actions.BkInputDeviceObject")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        std::optional<std::string> model;
        if (a.size() > 2 && !a[2].isNull()) model = textArg(a, 2);
        return rt::make<O>(deviceArg(a, 0), intArg(a, 1), model);
      })
      .method("get_device", [](O& o, rt::Args) { return rt::Dynamic(static_cast<int32_t>(o.device)); })
      .field<&O::id>("id")
      .field<&O::model>("model")
      .method("toString", [](O& o, rt::Args) { return rt::Dynamic(o.toString()); });
}

}  // namespace

void BkActionManager::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkActionManager>()) return;
  registerEnums();
  registerInputs();
  BkSteamController::registerClasses();
  registerActions();
  registerSets();
}

}  // namespace brindlekit

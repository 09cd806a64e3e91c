// The Steam bookkeeping reached by name: the static front, the controller
// record, the updater, the digital-action answer and the two Steam action
// inputs.
#include "brindlekit/input/actions/BkActionInputAnalogSteam.h"
#include "brindlekit/input/actions/BkActionInputDigitalSteam.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "brindlekit/input/actions/BkSteamUpdater.h"
#include "brindlekit/input/BkInputView.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Function.h"

namespace brindlekit {

namespace {

// A missing argument and one that is not a number both give the fallback, so a call by name with
// too few arguments still goes through.
int32_t intArg(rt::Args a, size_t i, int32_t fallback) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
// Only a real boolean true counts; a missing argument or a number such as 1 gives false.
bool boolArg(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }
std::string textArg(rt::Args a, size_t i) { return i < a.size() && a[i].isString() ? a[i].asString() : std::string(); }

// The accessors below are bound to the address of a function, so the two constants need these
// small functions around them.
double connectPollTime() { return BkSteamController::CONTROLLER_CONNECT_POLL_TIME; }
double originPollTime() { return BkSteamController::ORIGIN_DATA_POLL_TIME; }

// Each read builds a new array, so pushing to the result does not change `controllers`; the
// changed array has to be assigned back through `setControllers`.
rt::Dynamic controllersValue() {
  auto list = rt::make<rt::DynamicArray>();
  for (const auto& controller : BkSteamController::controllers) list->push(rt::Dynamic(controller));
  return rt::Dynamic(list);
}
// Only controller records join the list; anything else is refused.
void setControllers(const rt::Dynamic& value) {
  // The records are gathered in a local list and moved into place at the end, so an error thrown
  // halfway leaves the current list as it was. Null skips the loop and therefore empties the list.
  std::vector<rt::Ref<BkSteamControllerMetadata>> controllers;
  if (!value.isNull()) {
    if (!value.isArray()) throw rt::Error("BkSteamController.controllers: an array is expected, not " + value.toString());
    for (const rt::Dynamic& item : value.asArray()->items) {
      // The instance check comes before `asInstance`, so plain values such as numbers reach the
      // error below through a null record instead of being read as instances.
      auto record = item.isInstance() ? rt::dynamicCast<BkSteamControllerMetadata>(item.asInstance()) : nullptr;
      if (!record) throw rt::Error("BkSteamController.controllers: " + item.toString() + " is not a controller record");
      controllers.push_back(record);
    }
  }
  BkSteamController::controllers = std::move(controllers);
}

// A callback read by name is a function value; a function value (or null)
// written by name becomes the callback, called without arguments.
rt::Dynamic callbackValue(const std::function<void()>& callback) {
  // An unset callback reads as null rather than as a function that would fail when called, because
  // calling an empty `std::function` throws.
  if (!callback) return rt::Dynamic();
  // The closure holds its own copy of the callback, so a function read earlier keeps calling the
  // old one after the static has been replaced.
  return rt::Dynamic(rt::Function::closure([callback](rt::Args) {
    callback();
    return rt::Dynamic();
  }));
}
std::function<void()> callbackOf(const rt::Dynamic& value) {
  // Not just null but any value that is no function clears the callback, without an error.
  if (!value.isFunction()) return nullptr;
  rt::Ref<rt::Function> function = value.asFunction();
  // Capturing the reference keeps the function alive for as long as the callback is stored.
  return [function] { function->call({}); };
}
rt::Dynamic connectCallback() { return callbackValue(BkSteamController::onControllerConnect); }
void setConnectCallback(const rt::Dynamic& value) { BkSteamController::onControllerConnect = callbackOf(value); }
rt::Dynamic originCallback() { return callbackValue(BkSteamController::onOriginUpdate); }
void setOriginCallback(const rt::Dynamic& value) { BkSteamController::onOriginUpdate = callbackOf(value); }

// Binds the static members. Functions whose parameters and results are plain numbers or nothing
// are bound directly; those that take arguments or return a list or record go through a lambda
// that unpacks with `intArg` or `textArg` and wraps the result. The poll times and the two limits
// get a getter and no setter.
void registerFront() {
  using C = BkSteamController;
  rt::ClassBuilder<C>("brindlekit.input.actions.BkSteamController")
      .constructor()
      .staticAccessor<&connectPollTime>("CONTROLLER_CONNECT_POLL_TIME")
      .staticAccessor<&originPollTime>("ORIGIN_DATA_POLL_TIME")
      .staticAccessor<&controllersValue, &setControllers>("controllers")
      .staticAccessor<&connectCallback, &setConnectCallback>("onControllerConnect")
      .staticAccessor<&originCallback, &setOriginCallback>("onOriginUpdate")
      .staticAccessor<&C::get_MAX_CONTROLLERS>("MAX_CONTROLLERS")
      .staticAccessor<&C::get_MAX_ORIGINS>("MAX_ORIGINS")
      .staticMethod<&C::get_MAX_CONTROLLERS>("get_MAX_CONTROLLERS")
      .staticMethod<&C::get_MAX_ORIGINS>("get_MAX_ORIGINS")
      .staticMethod<&C::init>("init")
      .staticMethod<&C::clear>("clear")
      .staticMethod<&C::getFirstActiveHandle>("getFirstActiveHandle")
      .staticMethod("getConnectedControllers",
                    [](rt::Args) {
                      auto list = rt::make<rt::DynamicArray>();
                      for (int32_t handle : C::getConnectedControllers()) list->push(rt::Dynamic(handle));
                      return rt::Dynamic(list);
                    })
      .staticMethod("getCurrentActionSet", [](rt::Args a) { return rt::Dynamic(C::getCurrentActionSet(intArg(a, 0, -1))); })
      .staticMethod("activateActionSet",
                    [](rt::Args a) {
                      // Missing handles become -1, the same number the queries use for having no
                      // handle. The call returns nothing, so an empty value stands in as the
                      // result.
                      C::activateActionSet(intArg(a, 0, -1), intArg(a, 1, -1));
                      return rt::Dynamic();
                    })
      .staticMethod("getActionSetHandle", [](rt::Args a) { return rt::Dynamic(C::getActionSetHandle(textArg(a, 0))); })
      .staticMethod("getDigitalActionHandle",
                    [](rt::Args a) { return rt::Dynamic(C::getDigitalActionHandle(textArg(a, 0))); })
      .staticMethod("getAnalogActionHandle",
                    [](rt::Args a) { return rt::Dynamic(C::getAnalogActionHandle(textArg(a, 0))); })
      .staticMethod("getDigitalActionData",
                    [](rt::Args a) {
                      return rt::Dynamic(C::getDigitalActionData(intArg(a, 0, -1), intArg(a, 1, -1)));
                    })
      .staticMethod("getAnalogActionData", [](rt::Args a) {
        return rt::Dynamic(C::getAnalogActionData(intArg(a, 0, -1), intArg(a, 1, -1)));
      });
}

}  // namespace

void BkSteamController::registerClasses() {
  // The controller record serves as the mark for the whole group: once it is registered,
  // everything below is taken as done. Registering that class anywhere else first would leave the
  // other classes out.
  if (rt::ClassRegistry::instance().classOf<BkSteamControllerMetadata>()) return;
  registerFront();
  using M = BkSteamControllerMetadata;
  // The view for `connected` is made from the address of the record's own member, not from a copy,
  // and it is given no setter.
  rt::ClassBuilder<M>("brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata")
      .field<&M::handle>("handle")
      .field<&M::actionSet>("actionSet")
      .field<&M::active>("active")
      .accessor("connected", [](rt::Object& o) { return BkInputView::of(&static_cast<M&>(o).connected); }, nullptr)
      .constructor();
  using U = BkSteamUpdater;
  // The methods return void, so the comma expression runs the call first and then yields an empty
  // value as the result.
  rt::ClassBuilder<U>("brindlekit.input.actions._BkSteamController.BkSteamUpdater")
      .field<&U::controllerTime>("controllerTime")
      .field<&U::originTime>("originTime")
      .method("destroy", [](U& u, rt::Args) { return u.destroy(), rt::Dynamic(); })
      .method("reset", [](U& u, rt::Args) { return u.reset(), rt::Dynamic(); })
      .method("update", [](U& u, rt::Args) { return u.update(), rt::Dynamic(); })
      .method("onFocus", [](U& u, rt::Args) { return u.onFocus(), rt::Dynamic(); })
      .method("onFocusLost", [](U& u, rt::Args) { return u.onFocusLost(), rt::Dynamic(); })
      .constructor();
  using D = DigitalActionData;
  // This record has no default constructor, so a factory takes its place; without arguments it
  // makes one with both flags false.
  rt::ClassBuilder<D>("brindlekit.input.actions._BkSteamController.DigitalActionData")
      .field<&D::bActive>("bActive")
      .field<&D::bState>("bState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<D>(boolArg(a, 0), boolArg(a, 1)); });
  rt::ClassBuilder<BkActionInputDigitalSteam, BkActionInputDigital>("brindlekit.input.actions.BkActionInputDigitalSteam")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // With no arguments this makes an input with action handle -1, state 0 and device id -2,
        // which is `FIRST_ACTIVE`.
        return rt::make<BkActionInputDigitalSteam>(intArg(a, 0, -1), intArg(a, 1, 0),
                                                   intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
      })
      .accessor("steamInput",
                [](rt::Object& o) { return BkInputView::of(&static_cast<BkActionInputDigitalSteam&>(o).steamInput); },
                nullptr)
      .method("getSteamControllerData", [](BkActionInputDigitalSteam& i, rt::Args a) {
        return rt::Dynamic(i.getSteamControllerData(intArg(a, 0, BkInputDeviceID::FIRST_ACTIVE)));
      });
  rt::ClassBuilder<BkActionInputAnalogSteam, BkActionInputAnalog>("brindlekit.input.actions.BkActionInputAnalogSteam")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The device default differs from the digital input's: here it is `ALL`, which is -1, and
        // the axis defaults to `AXIS_EITHER`. The order is action handle, state, axis, device id.
        return rt::make<BkActionInputAnalogSteam>(intArg(a, 0, -1), intArg(a, 1, 0),
                                                  intArg(a, 2, BkActionInputAnalog::AXIS_EITHER),
                                                  intArg(a, 3, BkInputDeviceID::ALL));
      });
}

}  // namespace brindlekit

// The Steam bookkeeping reached by name: the controller record, the
// updater, the digital-action answer and the two Steam action inputs.
#include "brindlekit/input/actions/BkActionInputAnalogSteam.h"
#include "brindlekit/input/actions/BkActionInputDigitalSteam.h"
#include "brindlekit/input/actions/BkSteamController.h"
#include "brindlekit/input/actions/BkSteamUpdater.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

int32_t intArg(rt::Args a, size_t i, int32_t fallback) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
bool boolArg(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }

}  // namespace

void BkSteamController::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkSteamControllerMetadata>()) return;
  using M = BkSteamControllerMetadata;
  rt::ClassBuilder<M>("brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata")
      .field<&M::handle>("handle")
      .field<&M::actionSet>("actionSet")
      .field<&M::active>("active")
      .constructor();
  using U = BkSteamUpdater;
  rt::ClassBuilder<U>("brindlekit.input.actions._BkSteamController.BkSteamUpdater")
      .field<&U::controllerTime>("controllerTime")
      .field<&U::originTime>("originTime")
      .constructor();
  using D = DigitalActionData;
  rt::ClassBuilder<D>("brindlekit.input.actions._BkSteamController.DigitalActionData")
      .field<&D::bActive>("bActive")
      .field<&D::bState>("bState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<D>(boolArg(a, 0), boolArg(a, 1)); });
  rt::ClassBuilder<BkActionInputDigitalSteam, BkActionInputDigital>("brindlekit.input.actions.BkActionInputDigitalSteam")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputDigitalSteam>(intArg(a, 0, -1), intArg(a, 1, 0),
                                                   intArg(a, 2, BkInputDeviceID::FIRST_ACTIVE));
      });
  rt::ClassBuilder<BkActionInputAnalogSteam, BkActionInputAnalog>("brindlekit.input.actions.BkActionInputAnalogSteam")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkActionInputAnalogSteam>(intArg(a, 0, -1), intArg(a, 1, 0),
                                                  intArg(a, 2, BkActionInputAnalog::AXIS_EITHER),
                                                  intArg(a, 3, BkInputDeviceID::ALL));
      });
}

}  // namespace brindlekit

// The action set's Steam attachment: with no Steam controller interface the
// inputs it adds never report a press, but sets keep the same shape as on a
// platform that has one.
#include "brindlekit/input/actions/BkActionInputAnalogSteam.h"
#include "brindlekit/input/actions/BkActionInputDigitalSteam.h"
#include "brindlekit/input/actions/BkActionSet.h"

namespace brindlekit {

namespace {

// The last Steam input of the action for this controller, or null.
rt::Ref<BkActionInput> steamInputOf(const BkAction& action, int32_t handle) {
  rt::Ref<BkActionInput> found;
  for (const auto& input : action.inputs) {
    if (input && input->device == BkInputDevice::STEAM_CONTROLLER && input->deviceID == handle) found = input;
  }
  return found;
}

template <class List, class MakeInput>
void attachOver(List& actions, int32_t handle, bool attach, MakeInput makeInput) {
  const size_t count = actions.size();
  for (size_t i = 0; i < count && i < actions.size(); ++i) {
    const auto action = actions[i];
    if (!action || action->steamHandle == -1) continue;
    const rt::Ref<BkActionInput> match = steamInputOf(*action, handle);
    if (attach && !match) action->add(makeInput(*action));
    if (!attach && match) action->remove(match);
  }
}

}  // namespace

void BkActionSet::attachSteamController(int32_t handle, bool attach) {
  attachSteamControllerSub(handle, attach, BkInputType::DIGITAL, &digitalActions, nullptr);
  attachSteamControllerSub(handle, attach, BkInputType::ANALOG, nullptr, &analogActions);
}

void BkActionSet::attachSteamControllerSub(int32_t handle, bool attach, BkInputType inputType, DigitalList* digital,
                                           AnalogList* analog) {
  if (inputType == BkInputType::DIGITAL) {
    if (!digital) return;
    attachOver(*digital, handle, attach, [handle](const BkAction& action) {
      return rt::make<BkActionInputDigitalSteam>(action.steamHandle, BkInputStates::JUST_PRESSED, handle);
    });
    return;
  }
  if (!analog) return;
  attachOver(*analog, handle, attach, [handle](const BkAction& action) {
    return rt::make<BkActionInputAnalogSteam>(action.steamHandle, BkInputStates::PRESSED,
                                              BkActionInputAnalog::AXIS_EITHER, handle);
  });
}

}  // namespace brindlekit

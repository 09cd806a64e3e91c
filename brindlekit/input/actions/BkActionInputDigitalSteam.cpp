/*
 * Polls a digital action of a Steam controller and turns the answer into press or release steps of
 * steamInput, which check reads.
 */
#include "brindlekit/input/actions/BkActionInputDigitalSteam.h"

#include "brindlekit/input/actions/BkSteamController.h"

namespace brindlekit {

namespace {

// FIRST_ACTIVE is resolved again on each call, so the handle can change between updates; other ids
// pass through unchanged.
int32_t handleFor(int32_t deviceID) {
  return deviceID == BkInputDeviceID::FIRST_ACTIVE ? BkSteamController::getFirstActiveHandle() : deviceID;
}

}  // namespace

void BkActionInputDigitalSteam::update() {
  getSteamControllerData(deviceID) ? steamInput.press() : steamInput.release();
}

bool BkActionInputDigitalSteam::getSteamControllerData(int32_t controllerHandle) const {
  const rt::Ref<DigitalActionData> data = BkSteamController::getDigitalActionData(handleFor(controllerHandle), inputID);
  return data->bActive && data->bState;
}

}  // namespace brindlekit

/*
 * Gives the class's static members their storage; the list and both callbacks start empty.
 */
#include "brindlekit/input/actions/BkSteamController.h"

namespace brindlekit {

std::vector<rt::Ref<BkSteamControllerMetadata>> BkSteamController::controllers;
std::function<void()> BkSteamController::onControllerConnect;
std::function<void()> BkSteamController::onOriginUpdate;

}  // namespace brindlekit

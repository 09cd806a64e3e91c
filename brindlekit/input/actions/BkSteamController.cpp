#include "brindlekit/input/actions/BkSteamController.h"

namespace brindlekit {

std::function<void()> BkSteamController::onControllerConnect;
std::function<void()> BkSteamController::onOriginUpdate;

}  // namespace brindlekit

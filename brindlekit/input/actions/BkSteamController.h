#pragma once
// Steam controller bookkeeping. No Steam controller interface exists on this
// platform, so every query answers as if no controller were connected.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/input/actions/BkSteamControllerMetadata.h"
#include "brindlekit/input/actions/DigitalActionData.h"

namespace brindlekit {

// An instance carries nothing; the class is an object only so that its
// statics can be reached by name.
class BkSteamController : public rt::Object {
 public:
  static constexpr double CONTROLLER_CONNECT_POLL_TIME = 0.25;
  static constexpr double ORIGIN_DATA_POLL_TIME = 1.0;

  // Empty once `init` ran; nothing ever adds a controller.
  static std::vector<rt::Ref<BkSteamControllerMetadata>> controllers;
  // Set by the action manager; nothing calls them without a controller source.
  static std::function<void()> onControllerConnect;
  static std::function<void()> onOriginUpdate;

  static int32_t get_MAX_CONTROLLERS() { return 0; }
  static int32_t get_MAX_ORIGINS() { return 0; }

  // Makes the Steam records and inputs reachable by name; idempotent.
  static void registerClasses();

  static void init() { controllers.clear(); }
  static void clear() {}
  static int32_t getFirstActiveHandle() { return -1; }
  static std::vector<int32_t> getConnectedControllers() { return {}; }
  static int32_t getCurrentActionSet(int32_t) { return -1; }
  static void activateActionSet(int32_t, int32_t) {}
  static int32_t getActionSetHandle(const std::string&) { return -1; }
  static int32_t getDigitalActionHandle(const std::string&) { return -1; }
  static int32_t getAnalogActionHandle(const std::string&) { return -1; }
  // A new answer on every call, neither active nor on.
  static rt::Ref<DigitalActionData> getDigitalActionData(int32_t, int32_t) {
    return rt::make<DigitalActionData>(false, false);
  }
  // No analog action is ever read: always null.
  static rt::Ref<rt::Object> getAnalogActionData(int32_t, int32_t) { return nullptr; }
};

}  // namespace brindlekit

#pragma once
// Steam controller bookkeeping. No Steam controller interface exists on this
// platform, so every query answers as if no controller were connected.
#include <cstdint>
#include <functional>

namespace brindlekit {

class BkSteamController {
 public:
  // Set by the action manager; nothing calls them without a controller source.
  static std::function<void()> onControllerConnect;
  static std::function<void()> onOriginUpdate;

  static void init() {}
  static int32_t getFirstActiveHandle() { return -1; }
  static int32_t getCurrentActionSet(int32_t handle) {
    (void)handle;
    return -1;
  }
};

}  // namespace brindlekit

#pragma once
// Device ids that stand for a group: 0 or more is one particular device.
#include <cstdint>

namespace brindlekit {

class BkInputDeviceID {
 public:
  static constexpr int32_t ALL = -1;
  // Looked up when the id is used.
  static constexpr int32_t FIRST_ACTIVE = -2;
  static constexpr int32_t NONE = -3;
};

}  // namespace brindlekit

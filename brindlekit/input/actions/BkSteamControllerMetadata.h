#pragma once
// The record of one Steam controller; nothing makes one on this platform.
#include <cstdint>

#include "brindlekit/input/BkInput.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkSteamControllerMetadata : public rt::Object {
 public:
  int32_t handle = -1;
  int32_t actionSet = -1;
  bool active = false;
  BkInput connected{0};
};

}  // namespace brindlekit

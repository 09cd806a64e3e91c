#pragma once
// A plain record of one device: its kind, id and model name.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/input/actions/BkInputDevice.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkInputDeviceObject : public rt::Object {
 public:
  // No model is stored as "".
  BkInputDeviceObject(BkInputDevice device, int32_t id, std::optional<std::string> model = std::nullopt)
      : device(device), id(id), model(model.value_or("")) {}

  BkInputDevice device;
  int32_t id;
  std::string model;

  // {device:GAMEPAD,id:0,model:xinput}
  std::string toString() const;
};

}  // namespace brindlekit

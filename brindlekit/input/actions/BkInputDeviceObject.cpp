/*
 * Writes a device record as one line of text, using `nameOf` for the kind.
 */
#include "brindlekit/input/actions/BkInputDeviceObject.h"

namespace brindlekit {

std::string BkInputDeviceObject::toString() const {
  return "{device:" + nameOf(device) + ",id:" + std::to_string(id) + ",model:" + model + "}";
}

}  // namespace brindlekit

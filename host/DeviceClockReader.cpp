/*
 * Reads the OpenAL device's own clock through an extension function looked up at run time, and the
 * steady clock beside it; create hands out a reader only once that function is found.
 */
#include "host/DeviceClockReader.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>

namespace host {

std::unique_ptr<DeviceClockReader> DeviceClockReader::create(ALCdevice_struct* device) {
  if (!device || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE) return nullptr;
  Query query = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  if (!query) return nullptr;
  return std::unique_ptr<DeviceClockReader>(new DeviceClockReader(device, query));
}

bool DeviceClockReader::clockNs(int64_t& out) {
  // Starts at zero so that a query that writes nothing gives false; out is overwritten either way.
  ALCint64SOFT value = 0;
  query_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &value);
  out = value;
  return value > 0;
}

double DeviceClockReader::nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace host

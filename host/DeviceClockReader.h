#pragma once
// The OpenAL device's clock (the device-clock extension) and the wall clock
// the sources read positions on, for the thread that watches the mixes.
// Only device calls: safe from another thread while the device is open.
#include <cstdint>
#include <memory>

#include "host/MixSighter.h"

struct ALCdevice_struct;

namespace host {

class DeviceClockReader : public MixSighter::Device {
 public:
  // Null when the device has no clock to read.
  static std::unique_ptr<DeviceClockReader> create(ALCdevice_struct* device);

  bool clockNs(int64_t& out) override;
  double nowMs() override;

 private:
  using Query = void (*)(ALCdevice_struct*, int, int, int64_t*);
  DeviceClockReader(ALCdevice_struct* device, Query query) : device_(device), query_(query) {}

  ALCdevice_struct* device_;
  Query query_;
};

}  // namespace host

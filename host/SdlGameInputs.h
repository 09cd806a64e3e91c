#pragma once
// Keeps the game controllers and joysticks that are plugged in open and
// listed in the shared game-input object: a device SDL adds is opened and
// listed, one it removes is unlisted and closed, and `sample` brings every
// listed device's controls up to date after the platform's events were read.
#include <vector>

#include "host/SdlGameInputDevice.h"

namespace host {

class SdlGameInputs {
 public:
  SdlGameInputs() = default;
  // Unlists and closes every device while SDL is still running.
  ~SdlGameInputs();
  SdlGameInputs(const SdlGameInputs&) = delete;
  SdlGameInputs& operator=(const SdlGameInputs&) = delete;

  void open(int deviceIndex);
  void close(int instanceId);
  void sample();
  // A controller's button event, at its own time: a tap shorter than the
  // time between two samples is kept (see GameInputControl::presses).
  void buttonEvent(int instanceId, int button, bool down, double atMs);

 private:
  std::vector<rt::Ref<SdlGameInputDevice>> devices_;
};

}  // namespace host

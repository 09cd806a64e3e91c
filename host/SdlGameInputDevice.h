#pragma once
// A game-input device backed by an open SDL game controller, or by a plain
// SDL joystick when SDL knows no controller mapping for it. `sample` copies
// the device's current state into its controls (see GameInputDevice for the
// numbering); after `close` the controls keep their last values.
#include "host/GameInputDevice.h"

struct _SDL_GameController;
struct _SDL_Joystick;

namespace host {

class SdlGameInputDevice : public GameInputDevice {
 public:
  // Null when the device at that SDL index cannot be opened.
  static rt::Ref<SdlGameInputDevice> open(int deviceIndex);

  SdlGameInputDevice(std::string name, int32_t numControls, _SDL_GameController* controller,
                     _SDL_Joystick* joystick);
  ~SdlGameInputDevice() override;

  int32_t instanceId() const { return instanceId_; }
  void sample();
  // A game controller's button `button` (SDL's order) went down or up at
  // `atMs`; ignored by a plain joystick and outside the buttons.
  void buttonEvent(int button, bool down, double atMs);
  void close();

 private:
  void sampleController();
  void sampleJoystick();

  _SDL_GameController* controller_;
  _SDL_Joystick* joystick_;
  int32_t instanceId_ = -1;
};

}  // namespace host

#pragma once
// The platform's game-input object: the list of connected game-input devices
// and the "deviceAdded" / "deviceRemoved" events. A device keeps its place in
// the list while it is connected; a new one takes the first free place, so a
// pad plugged back in after another left is listed where that one was.
// `shared()` is the one the platform fills from SDL's game-controller and
// joystick layers; tests may make their own.
#include <cstdint>
#include <vector>

#include "host/GameInputDevice.h"
#include "host/GameInputListener.h"
#include "runtime/Object.h"

namespace host {

class GameInput : public rt::Object {
 public:
  static const rt::Ref<GameInput>& shared();

  // The length of the list, free places included.
  int32_t numDevices() const { return static_cast<int32_t>(devices_.size()); }
  // Null for a free place or an index outside the list.
  GameInputDevice* getDeviceAt(int32_t index) const;
  // Lists the device (once) and announces it; returns its index.
  int32_t addDevice(const rt::Ref<GameInputDevice>& device);
  // Frees the device's place and announces its removal; nothing when unlisted.
  void removeDevice(GameInputDevice* device);

  // Listeners removed during an announcement are not called again; ones
  // added during it are called from the next one.
  void addListener(GameInputListener* listener);
  void removeListener(GameInputListener* listener);

 private:
  template <class F>
  void announce(F&& f);
  void compactListeners();

  std::vector<rt::Ref<GameInputDevice>> devices_;
  std::vector<GameInputListener*> listeners_;
  int dispatchDepth_ = 0;
};

}  // namespace host

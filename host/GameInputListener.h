#pragma once
// What the game-input object tells about its devices.

namespace host {

class GameInputDevice;

class GameInputListener {
 public:
  virtual ~GameInputListener() = default;
  virtual void onDeviceAdded(GameInputDevice& device) = 0;
  virtual void onDeviceRemoved(GameInputDevice& device) = 0;
};

}  // namespace host

#pragma once
// Holds every camera in order and the default draw targets, and runs the
// per-step and per-resize calls on them for the game object.
#include <cstdint>

#include "brindlekit/BkBasic.h"
#include "runtime/Object.h"

namespace brindlekit {

class CameraFrontEnd : public rt::Object {
 public:
  // All cameras, in order; a camera's ID is its index here.
  BkCameraList list;
  // The cameras objects without a list of their own draw on. Shared with
  // BkCamera::defaultCameras.
  BkCameraListRef defaults;
  bool useBufferLocking = false;

  // Makes `defaults` the default camera list.
  CameraFrontEnd();

  rt::Ref<BkCamera> add(const rt::Ref<BkCamera>& camera, bool defaultDrawTarget = true);
  // Removes a camera from both lists; destroys it unless told not to.
  void remove(const rt::Ref<BkCamera>& camera, bool destroy = true);
  // Destroys every camera and installs one: the given one, or a new camera of
  // the game size. It becomes BkG::camera.
  void reset(rt::Ref<BkCamera> newCamera = nullptr);
  void update(double elapsed);
  void resize();

  uint32_t get_bgColor() const;
  uint32_t set_bgColor(uint32_t color);
};

}  // namespace brindlekit

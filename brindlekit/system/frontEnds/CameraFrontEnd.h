#pragma once
// The game's cameras: every camera in display order (first = bottom) and the
// default draw targets of objects without a camera list of their own. It
// places each camera's display object, numbers the cameras, resets them on a
// state switch, forwards window resizes and runs the per-frame camera work
// around the state's draw: `lock` (clear and background), `render` (batched
// drawing to display commands) and `unlock` (flash and fade overlays).
#include <cstdint>
#include <optional>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkBasic.h"
#include "brindlekit/BkCamera.h"
#include "display/DisplayObjectContainer.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkSignal1;

class CameraFrontEnd : public rt::Object {
 public:
  // All cameras, in order; a camera's ID is its index here.
  BkCameraList list;
  // The cameras objects without a list of their own draw on. Shared with
  // BkCamera::defaultCameras.
  BkCameraListRef defaults;
  rt::Ref<BkSignal1> cameraAdded;
  rt::Ref<BkSignal1> cameraRemoved;
  // Dispatched by a camera whenever its width, height or scale is set.
  rt::Ref<BkSignal1> cameraResized;
  bool useBufferLocking = false;
  display::Rectangle _cameraRect;
  // Where camera display objects go instead of the game object (tests and
  // tools that show cameras without one).
  rt::Ref<display::DisplayObjectContainer> container;

  // Makes `defaults` the default camera list and installs the camera side of
  // drawing: sprites draw through the cameras, graphics get the batch shader.
  CameraFrontEnd();
  ~CameraFrontEnd() override;

  rt::Ref<BkCamera> add(const rt::Ref<BkCamera>& camera, bool defaultDrawTarget = true);
  // Removes a listed camera from both lists and the display; destroys it
  // unless told not to. A null or unlisted camera changes nothing.
  void remove(const rt::Ref<BkCamera>& camera, bool destroy = true);
  // Destroys every camera and installs one: the given one, or a new camera of
  // the game size. It becomes BkG::camera.
  void reset(rt::Ref<BkCamera> newCamera = nullptr);
  void setDefaultDrawTarget(const rt::Ref<BkCamera>& camera, bool value);
  void update(double elapsed);
  void resize();
  // Per drawn frame: before anything is drawn, after everything, and last.
  void lock();
  void render();
  void unlock();

  void flash(uint32_t color = 0xFFFFFFFFu, double duration = 1, BkCamera::Callback onComplete = nullptr,
             bool force = false);
  void fade(uint32_t color = 0xFF000000u, double duration = 1, bool fadeIn = false,
            BkCamera::Callback onComplete = nullptr, bool force = false);
  void shake(double intensity = 0.05, double duration = 0.5, BkCamera::Callback onComplete = nullptr,
             bool force = true, std::optional<BkAxes> axes = std::nullopt);

  uint32_t get_bgColor() const;
  uint32_t set_bgColor(uint32_t color);

 private:
  display::DisplayObjectContainer* displayParent() const;
  // Below the game's input layer; elsewhere just above the last listed
  // camera's display object, so cameras stay in list order below the rest.
  int cameraInsertIndex(display::DisplayObjectContainer& parent) const;
  static bool usable(const BkCamera* camera) { return camera && camera->exists && camera->visible; }
};

}  // namespace brindlekit

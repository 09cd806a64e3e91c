#pragma once
// The position part shared by the mouse and every touch point. A pointer
// keeps one position, the global screen position in game pixels (the
// platform position over the game divided by the window's scale, truncated
// toward zero); from it each update derives the integer screen position in
// BkG.camera's view and the integer world position, and any camera can be
// asked for positions and overlaps at the time of the call.
//
// Not an rt::Object itself: the mouse is also an input manager, which is
// one, and the object model has no shared bases. Each pointer class brings
// its own object base and registers the pointer's members with its own.
#include <cstdint>
#include <string>

#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

class BkBasic;
class BkCamera;

class BkPointer {
 public:
  virtual ~BkPointer() = default;

  // World position in BkG.camera.
  int32_t x = 0;
  int32_t y = 0;
  // Position in BkG.camera's view.
  int32_t screenX = 0;
  int32_t screenY = 0;
  int32_t _globalScreenX = 0;
  int32_t _globalScreenY = 0;

  // Shared scratch point of every pointer: its contents mean nothing between
  // calls. Made by initStatics, never pooled.
  static rt::Ref<BkPoint> _cachedPoint;
  static void initStatics();

  // A null camera means BkG.camera; a null point a new pooled point the
  // caller owns. Each returns the point it wrote into.
  rt::Ref<BkPoint> getScreenPosition(BkCamera* camera = nullptr, rt::Ref<BkPoint> point = nullptr) const;
  rt::Ref<BkPoint> getWorldPosition(BkCamera* camera = nullptr, rt::Ref<BkPoint> point = nullptr) const;
  rt::Ref<BkPoint> getPositionInCameraView(BkCamera* camera = nullptr, rt::Ref<BkPoint> point = nullptr) const;
  rt::Ref<BkPoint> getPosition(rt::Ref<BkPoint> point = nullptr) const;

  // Whether the pointer is over the object, or over any existing member of a
  // group (nested groups included). Anything that is neither an object nor a
  // group cannot be tested and gives false.
  bool overlaps(BkBasic* objectOrGroup, BkCamera* camera = nullptr) const;

  // Platform pixels over the game's display object.
  void setGlobalScreenPositionUnsafe(double newX, double newY);
  void updatePositions();
  std::string toString() const;

 protected:
  // Game pixels from platform pixels over the game, truncated toward zero.
  static int32_t globalFromPlatformX(double platformX);
  static int32_t globalFromPlatformY(double platformY);

 private:
  static BkCamera* resolveCamera(BkCamera* camera);
};

}  // namespace brindlekit

#pragma once
// A view of the world. This is the part of the camera that the object tree and
// the frame loop rely on: its place in the camera list, its size, its
// background and the hooks the loop calls around a draw. Scrolling, effects,
// follow and the draw stack build on these hooks.
#include <cstdint>

#include "brindlekit/BkBasic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"

namespace brindlekit {

class BkCamera : public BkBasic {
 public:
  // The cameras that objects without a list of their own draw on. The camera
  // front end owns the list; groups swap it for the duration of their draw.
  static BkCameraListRef defaultCameras;
  static double defaultZoom;

  double x = 0;
  double y = 0;
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 1;
  double initialZoom = 1;
  uint32_t bgColor = 0xFF000000u;
  bool useBgAlphaBlending = false;
  bool pixelPerfectRender = false;
  // Scroll of the view in world pixels.
  rt::Ref<BkPoint> scroll = BkPoint::get();
  // The visible part of the world in camera coordinates; kept up to date by
  // calcOffsets when the size or zoom changes.
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;

  // width or height 0 take the game size; zoom 0 takes defaultZoom.
  BkCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  // Zooming in shrinks the visible area symmetrically about the centre.
  void calcOffsets();
  double set_zoom(double value);
  // World rectangle to camera space: unchanged in tile mode; in blit mode
  // moved by the view offset.
  BkRect& transformRect(BkRect& rect) const;

  void destroy() override;

  // Hooks the frame loop calls on each camera around a draw.
  virtual void onResize();
  virtual void clearDrawStack();
  virtual void fill(uint32_t color, bool blendAlpha, double fxAlpha);
  virtual void render();
  virtual void drawFX();
};

}  // namespace brindlekit

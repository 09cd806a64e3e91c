#pragma once
// A view of the world. This is the part of the camera that the object tree and
// the frame loop rely on: its place in the camera list, its size, its
// background and the hooks the loop calls around a draw. Scrolling, effects,
// follow and the draw stack build on these hooks.
#include <cstdint>

#include "brindlekit/BkBasic.h"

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
  uint32_t bgColor = 0xFF000000u;
  bool useBgAlphaBlending = false;
  bool pixelPerfectRender = false;
  // Scroll of the view in world pixels.
  double scrollX = 0;
  double scrollY = 0;

  // width or height 0 take the game size; zoom 0 takes defaultZoom.
  BkCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  // The view rectangle in world space, as the screen tests compare against it.
  double viewOffsetX() const;
  double viewOffsetY() const;
  double viewOffsetWidth() const;
  double viewOffsetHeight() const;

  // Hooks the frame loop calls on each camera around a draw.
  virtual void onResize();
  virtual void clearDrawStack();
  virtual void fill(uint32_t color, bool blendAlpha, double fxAlpha);
  virtual void render();
  virtual void drawFX();
};

}  // namespace brindlekit

#pragma once
// The sprite that fills each of its cameras with one colour behind a
// sub-state: a private 1 x 1 white graphic whose pixel the owner recolours,
// stretched over every visible camera's view.
#include <functional>

#include "brindlekit/BkSprite.h"

namespace brindlekit {

class BkCamera;

class BkBGSprite : public BkSprite {
 public:
  // Replaces how one quad reaches a camera (the frame, the matrix that
  // stretches it over the view, and the sprite's colour transform); without
  // one the quad goes to the camera's drawPixels, into its draw stack.
  using QuadDrawer = std::function<void(BkCamera&, const rt::Ref<BkFrame>&, const display::Matrix&,
                                        const display::ColorTransform&)>;
  static QuadDrawer drawQuad;

  BkBGSprite();
  void construct() override;
  void draw() override;
};

}  // namespace brindlekit

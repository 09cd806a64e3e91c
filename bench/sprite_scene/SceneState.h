#pragma once
// The one state of the sprite scene: N sprites of one 64 x 64 texture, each
// with its own tint, bouncing off the window's edges and turning one degree
// per frame.
#include <cstdint>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/graphics/BkGraphic.h"

namespace sprite_scene {

class SceneState : public brindlekit::BkState {
 public:
  SceneState(int32_t count, double scale) : count_(count), scale_(scale) {}

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // One frame's turn and bounce, after the sprites' own motion: each sprite
  // turns one degree and reverses its velocity on an axis where it has
  // passed 0 or the far edge (`right`, `bottom`) moving outwards.
  static void turnAndBounce(const std::vector<brindlekit::BkSprite*>& sprites, double right, double bottom);

 private:
  int32_t count_;
  double scale_;
  rt::Ref<brindlekit::BkGraphic> texture_;
  std::vector<brindlekit::BkSprite*> sprites_;
};

}  // namespace sprite_scene

#pragma once
// Tests that make sprites: the graphics set-up, and every sprite the test made
// through it destroyed at the end, before the registry is torn down.
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/GraphicsFixture.h"

namespace brindlekit::testing {

class SpriteFixture : public GraphicsFixture {
 protected:
  void TearDown() override {
    for (auto& s : sprites) s->destroy();
    sprites.clear();
    GraphicsFixture::TearDown();
  }

  // A sprite at (x, y) with no graphic of its own yet.
  rt::Ref<BkSprite> sprite(double x = 0, double y = 0) {
    auto s = rt::make<BkSprite>(x, y);
    sprites.push_back(s);
    return s;
  }

  // A sprite at the origin with a transparent w x h graphic of its own to draw on.
  rt::Ref<BkSprite> canvas(int w, int h) {
    auto s = sprite();
    s->makeGraphic(w, h, 0x00000000, true);
    return s;
  }

  std::vector<rt::Ref<BkSprite>> sprites;
};

}  // namespace brindlekit::testing

#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"

namespace display {

// A container with its own recorded graphics, drawn below its children.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite() : graphics_(rt::make<Graphics>()) {}

  const rt::Ref<Graphics>& graphics() const { return graphics_; }
  bool buttonMode = false;
  bool mouseEnabled = true;
  bool mouseChildren = true;

  const Graphics* drawnGraphics() const override { return graphics_.get(); }

 private:
  rt::Ref<Graphics> graphics_;
};

}  // namespace display

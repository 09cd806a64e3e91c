#pragma once

#include "display/DisplayObject.h"
#include "display/Graphics.h"

namespace display {

// A display object that only draws its recorded graphics.
class Shape : public DisplayObject {
 public:
  Shape() : graphics_(rt::make<Graphics>()) {}

  const rt::Ref<Graphics>& graphics() const { return graphics_; }
  const Graphics* drawnGraphics() const override { return graphics_.get(); }

 private:
  rt::Ref<Graphics> graphics_;
};

}  // namespace display

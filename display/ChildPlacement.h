#pragma once
// Where and how a child draws under its parent: the colour transform and
// blend mode it inherits, its matrix onto the render target, and the clip its
// scroll rectangle makes. Both renderers walk the tree with it, so the CPU
// reference image and the GL image place children by the same rules.
#include <array>

#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"

namespace display {

class DisplayObject;

struct ChildPlacement {
  ColorTransform colorTransform;
  BlendMode blend = BlendMode::Normal;
  Matrix local;    // the child's space onto the target
  Matrix content;  // the child's content (scrolled by its scroll rectangle) onto the target

  bool clipped = false;               // the child has a scroll rectangle
  std::array<Point, 4> clipCorners{};  // its corners on the target
  Rectangle clipBounds;                // their bounding box
  bool clipAxisAligned = true;        // a scissor box is enough; otherwise clip per pixel

  static ChildPlacement of(const DisplayObject& child, const Matrix& parentMatrix,
                           const ColorTransform& parentColorTransform, BlendMode parentBlend);
};

}  // namespace display

#pragma once

#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"

namespace display {

class DisplayObject;

// A view on a display object's transform: values read are copies; assigning
// writes them back to the object.
class Transform {
 public:
  explicit Transform(DisplayObject* owner) : owner_(owner) {}

  ColorTransform colorTransform() const;
  void setColorTransform(const ColorTransform& ct) const;
  Matrix matrix() const;
  void setMatrix(const Matrix& m) const;

 private:
  DisplayObject* owner_;
};

}  // namespace display

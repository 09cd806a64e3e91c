#pragma once
// A bitmap class given by name: a registered class whose instances are
// bitmaps (the engine's built-in images are such classes) becomes the bitmap
// source the graphic cache and the built-in assets take.
#include "brindlekit/graphics/BkBitmapClass.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkBitmapClassByName {
 public:
  BkBitmapClassByName() = delete;

  // Null for null; an rt::Error for anything but a class that can be created.
  // The same class gives the same source every time.
  static BkBitmapClassRef of(const rt::Dynamic& value);
  // The class value of a source that came from a registered class, else null.
  static rt::Dynamic valueOf(const BkBitmapClassRef& source);
};

}  // namespace brindlekit

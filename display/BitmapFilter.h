#pragma once

#include "runtime/Object.h"

namespace display {

// A filter attached to a display object. Objects store their filters for the
// engine to read back; the renderer does not apply them.
class BitmapFilter : public rt::Object {
 public:
  virtual rt::Ref<BitmapFilter> clone() const { return rt::make<BitmapFilter>(); }
};

}  // namespace display

#pragma once
// The collision object a tile map keeps per tile number: a plain object whose
// collision mask says whether the tile is solid, plus what a concrete map
// calls when an object touches it (a function value, and the class or
// object kind the call is limited to).
#include "brindlekit/BkObject.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkTile : public BkObject {
 public:
  rt::Dynamic callbackFunction;
  rt::Dynamic filter;

  using BkObject::BkObject;
};

}  // namespace brindlekit

#pragma once
// A source of bitmaps that makes a new bitmap on every call, the way an
// embedded image class makes a new instance: the engine's built-in images are
// such classes. Graphics made from one remember it so they can be made again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

struct BkBitmapClass {
  // Full dotted name; the cache key of graphics made from this class.
  std::string name;
  // Called with the constructor arguments (width, height); may ignore them.
  std::function<rt::Ref<display::BitmapData>(int32_t, int32_t)> create;
};

using BkBitmapClassRef = std::shared_ptr<const BkBitmapClass>;

}  // namespace brindlekit

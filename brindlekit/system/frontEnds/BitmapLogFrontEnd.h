#pragma once
// The bitmap log's front door. The bitmap log window is not part of this
// build: logged pictures are not kept.
#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BitmapLogFrontEnd : public rt::Object {
 public:
  void add(display::BitmapData*, const std::string& = "") {}
  void clearAt(int32_t = -1) {}
  void clear() {}
  void viewCache() {}
};

}  // namespace brindlekit

#pragma once
// One axis of an anchor: which point of the destination ("left", "center",
// "right" or "top", "center", "bottom"), which edge of the placed thing is
// laid against it, and an offset in pixels added afterwards. A null side or
// flush is kept as null and places like an unknown one.
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class AnchorPoint : public rt::Object {
 public:
  AnchorPoint(double offset, std::optional<std::string> side, std::optional<std::string> flush)
      : offset(offset), side(std::move(side)), flush(std::move(flush)) {}

  double offset;
  std::optional<std::string> side;
  std::optional<std::string> flush;
};

}  // namespace brindlekit

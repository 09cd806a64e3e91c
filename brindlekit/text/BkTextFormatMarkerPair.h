#pragma once
// A markup rule: text between two occurrences of `marker` takes `format`.
#include <string>

#include "brindlekit/text/BkTextFormat.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTextFormatMarkerPair : public rt::Object {
 public:
  BkTextFormatMarkerPair(rt::Ref<BkTextFormat> format_, std::string marker_)
      : format(std::move(format_)), marker(std::move(marker_)) {}

  rt::Ref<BkTextFormat> format;
  std::string marker;
};

}  // namespace brindlekit

#pragma once
// A text format over the characters start … end − 1 of one text sprite.
#include <cstdint>

#include "brindlekit/text/BkTextFormat.h"
#include "brindlekit/util/BkRange.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTextFormatRange : public rt::Object {
 public:
  BkTextFormatRange(rt::Ref<BkTextFormat> format_, int32_t start, int32_t end)
      : range(rt::make<BkRange<int32_t>>(start, end)), format(std::move(format_)) {}

  rt::Ref<BkRange<int32_t>> range;  // never null
  rt::Ref<BkTextFormat> format;  // shared, not copied
};

}  // namespace brindlekit

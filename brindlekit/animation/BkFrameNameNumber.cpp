/*
 * Cuts the digits out of a frame name by the lengths around them.
 */
#include "brindlekit/animation/BkFrameNameNumber.h"

#include <algorithm>

#include "brindlekit/graphics/atlas/BkAtlasText.h"

namespace brindlekit {

std::optional<int32_t> BkFrameNameNumber::read(std::string_view name, size_t prefixLength,
                                               size_t postfixLength) {
  size_t begin = std::min(prefixLength, name.size());
  size_t end = postfixLength > name.size() ? 0 : name.size() - postfixLength;
  // Without the exchange the unsigned length would wrap: "ab" with lengths 2 and 1 gives 2..1,
  // read as 1..2, "b".
  if (begin > end) std::swap(begin, end);
  return BkAtlasText::parseInt(name.substr(begin, end - begin));
}

}  // namespace brindlekit

/*
 * Splits a comma-separated string into base-10 integers; a part without leading digits gives 0,
 * and an empty string gives an empty list.
 */
#include "brindlekit/addons/ui/BkUIAssets.h"

#include <cstdlib>
#include <sstream>

namespace brindlekit {

std::vector<int32_t> BkUIAssets::sliceOf(const std::string& text) {
  std::vector<int32_t> values;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) values.push_back(static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10)));
  return values;
}

}  // namespace brindlekit

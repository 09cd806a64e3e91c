/*
 * Joins integer rows in order into one new list; rows may differ in length.
 */
#include "brindlekit/util/BkArrayUtil.h"

namespace brindlekit {

std::vector<int32_t> BkArrayUtil::flatten2DArray(const std::vector<std::vector<int32_t>>& rows) {
  std::vector<int32_t> flat;
  for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

}  // namespace brindlekit

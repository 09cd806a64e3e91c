#pragma once
// The play's counts of misses and of hits below "sick", from which the
// full-combo label and the score line are built.
#include <cstdint>

namespace beatwick {

struct JudgementCounts {
  int32_t misses = 0;
  int32_t shits = 0;
  int32_t bads = 0;
  int32_t goods = 0;

  bool operator==(const JudgementCounts&) const = default;
};

}  // namespace beatwick

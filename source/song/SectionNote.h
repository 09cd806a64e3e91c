#pragma once
// One note entry of a chart section: [strum time ms, lane 0-7, sustain ms].
// Lanes 0-3 belong to the side that owns the section, 4-7 to the other side;
// lane % 4 is the direction. Values past the third are kept as they were read,
// so a chart written back holds them.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Dynamic.h"

namespace beatwick {

struct SectionNote {
  double strumTime = 0;
  int32_t noteData = 0;
  double sustainLength = 0;
  std::vector<rt::Dynamic> extra;
  // The lane as the chart wrote it, when that was not a whole number: which
  // side a note belongs to is decided on it.
  std::optional<double> laneAsWritten;
};

}  // namespace beatwick

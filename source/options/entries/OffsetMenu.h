#pragma once
// Options entry "Time your offset": starts a practice play of the first song
// for timing the audio offset. No category lists it.
#include "source/options/Option.h"

namespace beatwick {

class OffsetMenu : public Option {
 public:
  explicit OffsetMenu(std::string desc) { description = std::move(desc); }
  // Leaves for the practice play; stays (with a diagnostic) when its chart
  // cannot be read.
  bool press() override;
  std::string updateDisplay() override { return "Time your offset"; }
};

}  // namespace beatwick

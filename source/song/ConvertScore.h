#pragma once
// The score a hit would earn under the default timing windows, whatever the
// judgement setting: the second number of the score line.
#include <cstdint>

namespace beatwick {

class ConvertScore {
 public:
  // "sick" 350, "good" 200, "bad" 0, "shit" -300, a miss 0.
  static int32_t convertScore(double timingError);
};

}  // namespace beatwick

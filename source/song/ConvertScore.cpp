/*
 * Rates the timing error against windows fixed at a 166 ms safe zone, then maps the rating to
 * points; bot play's constant "good" gives 200.
 */
#include "source/song/ConvertScore.h"

#include <string>

#include "source/song/Conductor.h"
#include "source/song/Ratings.h"

namespace beatwick {

int32_t ConvertScore::convertScore(double timingError) {
  std::string rating = Ratings::CalculateRating(timingError, Conductor::kDefaultSafeZone);
  if (rating == "sick") return 350;
  if (rating == "good") return 200;
  if (rating == "shit") return -300;
  return 0;
}

}  // namespace beatwick

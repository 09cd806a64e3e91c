#pragma once
// Turns a hit's timing error into a rating, a play's accuracy into its letter
// rank with the full-combo label, and the play's numbers into the score line.
// Reads the music clock's time scale and the "botplay" and "npsDisplay" settings.
#include <cstdint>
#include <optional>
#include <string>

#include "source/song/JudgementCounts.h"

namespace beatwick {

class Ratings {
 public:
  // "sick", "good", "bad", "shit" or "miss" for a timing error in ms. The
  // windows (45, 90, 135, 166 ms) scale with customSafeZone / 166 when given,
  // else with the clock's time scale. In bot play every hit is "good".
  static std::string CalculateRating(double timingError, std::optional<double> customSafeZone = std::nullopt);
  // The full-combo label and the letter, e.g. "(SDCB) AA"; "N/A" for an
  // accuracy of 0, "BotPlay" in bot play.
  static std::string GenerateLetterRank(double accuracy, const JudgementCounts& counts);
  // The score line of the play screen.
  static std::string CalculateRanking(int32_t score, int32_t defaultWindowScore, int32_t nps, int32_t maxNps,
                                      double accuracy, const JudgementCounts& counts);
};

}  // namespace beatwick

/*
 * Turns timing errors and accuracy into text by testing thresholds in order and stopping at the
 * first match. CalculateRating handles single hits on its own, while CalculateRanking puts the
 * result of GenerateLetterRank at the end of the score line. All three read the bot play setting
 * on every call.
 */
#include "source/song/Ratings.h"

#include "runtime/Dynamic.h"
#include "source/settings/SaveValue.h"
#include "source/shell/HelperFunctions.h"
#include "source/song/Conductor.h"

namespace beatwick {

namespace {

struct LetterStep {
  double minAccuracy;
  const char* letter;
};

constexpr LetterStep kLetters[] = {
    {99.9935, " AAAAA"}, {99.98, " AAAA:"}, {99.97, " AAAA."}, {99.955, " AAAA"}, {99.9, " AAA:"},
    {99.8, " AAA."},     {99.7, " AAA"},    {99, " AA:"},      {96.5, " AA."},    {93, " AA"},
    {90, " A:"},         {85, " A."},       {80, " A"},        {70, " B"},        {60, " C"},
};

std::string fullComboLabel(const JudgementCounts& counts) {
  if (counts.misses == 0) {
    // With no misses, 3 goods alone give "(GFC)", while a single bad gives "(FC)".
    if (counts.bads == 0 && counts.shits == 0) return counts.goods == 0 ? "(MFC)" : "(GFC)";
    return "(FC)";
  }
  return counts.misses < 10 ? "(SDCB)" : "(Clear)";
}

const char* letterFor(double accuracy) {
  for (const LetterStep& step : kLetters) {
    if (accuracy >= step.minAccuracy) return step.letter;
  }
  return " D";
}

}  // namespace

std::string Ratings::CalculateRating(double timingError, std::optional<double> customSafeZone) {
  double ts = customSafeZone ? *customSafeZone / Conductor::kDefaultSafeZone : Conductor::timeScale;
  if (SaveValue::isTrue("botplay")) return "good";
  // Widest window first, with strict comparisons: at scale 1, 135 ms is still "bad" and 136 ms is
  // "shit". A negative error would pass as "sick", so callers need to hand in the magnitude.
  if (timingError > 166 * ts) return "miss";
  if (timingError > 135 * ts) return "shit";
  if (timingError > 90 * ts) return "bad";
  if (timingError > 45 * ts) return "good";
  return "sick";
}

std::string Ratings::GenerateLetterRank(double accuracy, const JudgementCounts& counts) {
  // Tested before bot play, so an accuracy of 0 reads "N/A" there too.
  if (accuracy == 0) return "N/A";
  if (SaveValue::isTrue("botplay")) return "BotPlay";
  return fullComboLabel(counts) + letterFor(accuracy);
}

std::string Ratings::CalculateRanking(int32_t score, int32_t defaultWindowScore, int32_t nps, int32_t maxNps,
                                      double accuracy, const JudgementCounts& counts) {
  bool botplay = SaveValue::isTrue("botplay");
  std::string line;
  if (SaveValue::isTrue("npsDisplay")) {
    line += "NPS: " + std::to_string(nps) + " (Max " + std::to_string(maxNps) + ")";
    if (!botplay) line += " | ";
  }
  if (!botplay) {
    std::string scoreText = std::to_string(score);
    // Ten safe frames give floor(10 / 60 * 1000) = 166 ms, the default window, so the second score
    // appears only for other settings.
    if (Conductor::safeFrames != 10) scoreText += " (" + std::to_string(defaultWindowScore) + ")";
    line += "Score:" + scoreText + " | Combo Breaks:" + std::to_string(counts.misses) +
            " | Accuracy:" + rt::Dynamic::floatToString(HelperFunctions::truncateFloat(accuracy, 2)) + " %" +
            " | " + GenerateLetterRank(accuracy, counts);
  }
  return line;
}

}  // namespace beatwick

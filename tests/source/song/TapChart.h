#pragma once
// The text of a chart of `taps` tap notes spread evenly over `minutes`, as a
// chart file holds them: sections of 16 steps at 150 bpm, the lanes in turn,
// the player's and the opponent's sections taking turns.
#include <cstdint>
#include <cstdio>
#include <string>

namespace beatwick::test {

inline std::string tapChartText(int64_t taps, double minutes) {
  constexpr double kSectionMs = 16 * 60000.0 / 150 / 4;
  const double songMs = minutes * 60000.0;
  const int64_t sections = static_cast<int64_t>(songMs / kSectionMs);
  const int64_t perSection = (taps + sections - 1) / sections;
  std::string text = R"({"song":{"song":"Wobbet","bpm":150,"speed":1,"needsVoices":false,"notes":[)";
  text.reserve(static_cast<size_t>(taps) * 18 + static_cast<size_t>(sections) * 64);
  char note[48];
  int64_t written = 0;
  for (int64_t s = 0; s < sections; ++s) {
    text += s ? R"(,{"lengthInSteps":16,"mustHitSection":)" : R"({"lengthInSteps":16,"mustHitSection":)";
    text += s % 2 ? "false" : "true";
    text += R"(,"sectionNotes":[)";
    for (int64_t n = 0; n < perSection && written < taps; ++n, ++written) {
      const double time = static_cast<double>(s) * kSectionMs + kSectionMs * static_cast<double>(n) / perSection;
      std::snprintf(note, sizeof note, "%s[%.1f,%d,0]", n ? "," : "", time, static_cast<int>(written % 4));
      text += note;
    }
    text += "]}";
  }
  return text + "]}}";
}

}  // namespace beatwick::test

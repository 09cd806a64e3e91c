#pragma once
// Line lists read from text assets (the free-play song list, the chart
// editor's lists, dialogue lines), the story difficulty labels and number
// ranges.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatwick {

class CoolUtil {
 public:
  CoolUtil() = delete;

  static const std::vector<std::string> difficultyArray;

  // The trimmed lines of the text asset `path`. A missing or unreadable asset
  // gives an empty list and one diagnostic line naming it.
  static std::vector<std::string> coolTextFile(const std::string& path);
  // The whole text trimmed, split at "\n", each piece trimmed; empty lines
  // inside stay as "", and an empty text gives one "".
  static std::vector<std::string> coolStringFile(std::string_view text);
  // The label of a story difficulty index (0 to 2), none outside that range.
  static std::optional<std::string> difficultyString(int storyDifficulty);
  // min, min + 1, ..., max - 1; empty when max is not above min.
  static std::vector<int> numberArray(int max, int min = 0);
};

}  // namespace beatwick

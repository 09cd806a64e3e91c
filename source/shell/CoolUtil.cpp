/*
 * Cuts text into trimmed lines, labels a difficulty index and builds integer ranges; coolTextFile
 * puts an asset read in front of coolStringFile.
 */
#include "source/shell/CoolUtil.h"

#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"

namespace beatwick {

const std::vector<std::string> CoolUtil::difficultyArray = {"EASY", "NORMAL", "HARD"};

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
  std::string text;
  try {
    text = host::Assets::getText(path);
  } catch (const rt::Error& error) {
    RT_TRACE("Cannot read the text list \"" + path + "\": " + error.message());
    return {};
  }
  return coolStringFile(text);
}

std::vector<std::string> CoolUtil::coolStringFile(std::string_view text) {
  // The outer trim removes blank lines at both ends before the split, so " a \n\n b \n" gives "a",
  // "", "b" with no trailing entry.
  std::vector<std::string> lines = rt::StringTools::split(rt::StringTools::trim(text), "\n");
  for (auto& line : lines) line = rt::StringTools::trim(line);
  return lines;
}

std::optional<std::string> CoolUtil::difficultyString(int storyDifficulty) {
  // Checked before indexing, because an index outside the vector would be undefined behaviour.
  if (storyDifficulty < 0 || storyDifficulty >= static_cast<int>(difficultyArray.size())) return std::nullopt;
  return difficultyArray[storyDifficulty];
}

std::vector<int> CoolUtil::numberArray(int max, int min) {
  std::vector<int> numbers;
  for (int n = min; n < max; ++n) numbers.push_back(n);
  return numbers;
}

}  // namespace beatwick

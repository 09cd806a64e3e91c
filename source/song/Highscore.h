#pragma once
// The best score of every song and story week at each difficulty, kept in
// one map under the save key "songScores". Only a strictly higher score
// replaces a stored one; every store flushes the save, reading never does.
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/StringMap.h"

namespace beatwick {

class Highscore {
 public:
  // Score key -> score (Int). Empty until `load`.
  static rt::Ref<rt::StringMap> songScores;
  // Posts a result to the portal's scoreboards (score, board name); set by
  // the portal client. Not called in bot play.
  static std::function<void(int32_t score, const std::string& board)> postScore;

  static void initStatics();

  // The name with the difficulty's suffix: "-easy" for 0, "-hard" for 2, none otherwise.
  static std::string formatSong(const std::string& song, int32_t difficulty);
  static void saveScore(const std::string& song, int32_t score = 0, int32_t difficulty = 0);
  static void saveWeekScore(int32_t week = 1, int32_t score = 0, int32_t difficulty = 0);
  // Stores the score under the key, writes the map to the save and flushes it.
  static void setScore(const std::string& key, int32_t score);
  // The stored score, 0 when there is none; changes nothing.
  static int32_t getScore(const std::string& song, int32_t difficulty);
  static int32_t getWeekScore(int32_t week, int32_t difficulty);
  // Takes the map from the save when it holds one.
  static void load();

 private:
  static void saveResult(const std::string& key, const std::string& board, int32_t score);
  static std::string weekKey(int32_t week, int32_t difficulty);
};

}  // namespace beatwick

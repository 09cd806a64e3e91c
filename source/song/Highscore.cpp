#include "source/song/Highscore.h"

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Trace.h"
#include "source/settings/SaveValue.h"

namespace beatwick {

namespace {

constexpr const char* kSaveKey = "songScores";

// Scores of a stored map that are not numbers are dropped with a diagnostic
// line instead of reading as garbage.
void copyScore(rt::StringMap& into, const std::string& key, const rt::Dynamic& value) {
  if (value.isNumber()) {
    into.set(key, value.toInt());
  } else {
    RT_TRACE("Ignored saved score " + key + ": " + value.toString() + " is not a number");
  }
}

}  // namespace

rt::Ref<rt::StringMap> Highscore::songScores = rt::make<rt::StringMap>();
std::function<void(int32_t, const std::string&)> Highscore::postScore;

void Highscore::initStatics() {
  songScores = rt::make<rt::StringMap>();
  postScore = nullptr;
}

std::string Highscore::formatSong(const std::string& song, int32_t difficulty) {
  if (difficulty == 0) return song + "-easy";
  if (difficulty == 2) return song + "-hard";
  return song;
}

std::string Highscore::weekKey(int32_t week, int32_t difficulty) {
  return formatSong("week" + std::to_string(week), difficulty);
}

void Highscore::saveScore(const std::string& song, int32_t score, int32_t difficulty) {
  saveResult(formatSong(song, difficulty), song, score);
}

void Highscore::saveWeekScore(int32_t week, int32_t score, int32_t difficulty) {
  saveResult(weekKey(week, difficulty), "Week " + std::to_string(week), score);
}

// Bot play must not reach the portal's boards either: its results are not
// the player's, so the check comes before the post.
void Highscore::saveResult(const std::string& key, const std::string& board, int32_t score) {
  if (SaveValue::isTrue("botplay")) {
    RT_TRACE("BotPlay detected. Score saving is disabled.");
    return;
  }
  if (postScore) postScore(score, board);
  if (songScores->exists(key) && songScores->get(key).toInt() >= score) return;
  setScore(key, score);
}

void Highscore::setScore(const std::string& key, int32_t score) {
  songScores->set(key, score);
  const auto& save = brindlekit::BkG::save;
  if (!save || !save->data) return;
  save->data->set(kSaveKey, songScores);
  save->flush();
}

int32_t Highscore::getScore(const std::string& song, int32_t difficulty) {
  return songScores->get(formatSong(song, difficulty)).toInt();
}

int32_t Highscore::getWeekScore(int32_t week, int32_t difficulty) {
  return songScores->get(weekKey(week, difficulty)).toInt();
}

void Highscore::load() {
  if (!SaveValue::has(kSaveKey)) return;
  rt::Dynamic saved = SaveValue::get(kSaveKey);
  auto scores = rt::make<rt::StringMap>();
  if (saved.isMap()) {
    for (const auto& [key, value] : saved.asMap()->entries) copyScore(*scores, key, value);
  } else if (saved.isObject()) {
    // A store written before maps kept their kind holds the scores as an object.
    for (const auto& [key, value] : saved.asObject()->fields()) copyScore(*scores, key, value);
  } else {
    RT_TRACE("Saved scores are not a map (" + saved.toString() + "); starting with no scores");
    return;
  }
  songScores = scores;
}

}  // namespace beatwick

/*
 * Writes a play to a JSON file and reads such files back. Saving fills a fresh ReplayRecord from
 * the chart, the settings and the hit times, then stores it under a name made from the song and
 * the clock. Loading lays the parsed fields over the current record and brings the note speed into
 * range before the member is replaced. Inside both paths a failure travels as rt::Error; it comes
 * out as an empty path, a false result or, from LoadReplay, an exception.
 */
#include "source/song/Replay.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "host/LocalStore.h"
#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Json.h"
#include "runtime/SafePath.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/settings/SaveValue.h"
#include "source/song/ChartField.h"
#include "source/song/Song.h"

namespace beatwick {

namespace {

// Uses the system clock because the number goes into file names: a steady clock has no fixed
// starting point, so its values could repeat after a restart.
int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

rt::Ref<rt::AnonObject> recordToJson(const ReplayRecord& record) {
  auto object = rt::make<rt::AnonObject>();
  object->set("songName", record.songName);
  object->set("songDiff", record.songDiff);
  object->set("noteSpeed", record.noteSpeed);
  object->set("isDownscroll", record.isDownscroll);
  auto notes = rt::make<rt::DynamicArray>();
  notes->items.reserve(record.songNotes.size());
  for (double time : record.songNotes) notes->push(time);
  object->set("songNotes", notes);
  object->set("replayGameVer", record.replayGameVer);
  object->set("timestamp", record.timestamp);
  // Left out when unset, so "not recorded" stays distinct from false.
  if (record.botPlay) object->set("botPlay", *record.botPlay);
  return object;
}

// Keys the file lacks, or holds with a kind that cannot be the field, keep
// the record's value.
ReplayRecord recordFromJson(const rt::Dynamic& value, ReplayRecord record) {
  if (!value.isObject()) throw rt::Error("a replay is a JSON object");
  const rt::AnonObject& fields = *value.asObject();
  record.songName = ChartField::toText(fields.get("songName")).value_or(record.songName);
  record.songDiff = ChartField::toInt(fields.get("songDiff"), record.songDiff);
  record.noteSpeed = ChartField::toFloat(fields.get("noteSpeed"), record.noteSpeed);
  record.isDownscroll = ChartField::toBool(fields.get("isDownscroll"), record.isDownscroll);
  rt::Dynamic notes = fields.get("songNotes");
  // An array replaces the whole list, even when it is empty; anything else leaves the earlier
  // times in place. Entries that are not numbers are skipped, so the list can end up shorter than
  // the array.
  if (notes.isArray()) {
    record.songNotes.clear();
    for (const rt::Dynamic& time : notes.asArray()->items) {
      if (time.isNumber()) record.songNotes.push_back(time.toFloat());
    }
  }
  record.replayGameVer = ChartField::toText(fields.get("replayGameVer")).value_or(record.replayGameVer);
  record.timestamp = ChartField::toText(fields.get("timestamp")).value_or(record.timestamp);
  if (rt::Dynamic botPlay = fields.get("botPlay"); botPlay.isBool()) record.botPlay = botPlay.asBool();
  return record;
}

// Speeds a replay may ask for: the options allow 1 to 4 and charts a few
// more; anything else is damage, and a speed of 0 would never move a note.
constexpr double kMinNoteSpeed = 0.1;
constexpr double kMaxNoteSpeed = 10;

// A loaded record's note speed made playable, with one line saying so.
ReplayRecord checked(ReplayRecord record, const std::string& path) {
  if (record.noteSpeed >= kMinNoteSpeed && record.noteSpeed <= kMaxNoteSpeed) return record;
  // Clamps positive speeds and turns the rest into 1: 25 becomes 10, 0.05 becomes 0.1, 0 and -2
  // become 1. NaN fails the range test above and is not greater than 0, so it becomes 1 as well.
  const double speed = record.noteSpeed > 0 ? std::min(std::max(record.noteSpeed, kMinNoteSpeed), kMaxNoteSpeed) : 1;
  RT_TRACE("Replay " + path + ": its note speed " + rt::Dynamic(record.noteSpeed).toString() + " is outside " +
           rt::Dynamic(kMinNoteSpeed).toString() + " to " + rt::Dynamic(kMaxNoteSpeed).toString() + "; " +
           rt::Dynamic(speed).toString() + " is used");
  record.noteSpeed = speed;
  return record;
}

// Saving and loading both build their path here, inside their try blocks, so an rt::Error thrown
// by the join is reported like any other failure.
std::string replayFilePath(const std::string& fileName) { return rt::SafePath::join(Replay::folder(), fileName); }

}  // namespace

// In the body `path` would name the parameter, which has already been moved from, not the member.
Replay::Replay(std::string path) : path(std::move(path)) { replay.timestamp = currentTimestamp(); }

std::string Replay::currentTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The format yields 19 characters for a four-digit year, so the text and its terminator fit.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Replay::folder() { return host::LocalStore::root() + "/assets/replays"; }

std::string Replay::fileNameFor(const std::string& song, int64_t timeMs) {
  // The length 3 is needed because the set contains a NUL, where a plain C string would end and
  // drop it from the search.
  if (song.empty() || song == "." || song == ".." || song.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    throw rt::Error("Refused song name for a replay file: \"" + song + "\"");
  }
  return "replay-" + song + "-time" + std::to_string(timeMs) + kExtension;
}

std::string Replay::SaveReplay(const std::vector<double>& notes, const Song& song, int32_t difficulty) {
  ReplayRecord record;
  record.songName = rt::StringTools::toLowerCase(song.song);
  record.songDiff = difficulty;
  double scrollSpeed = SaveValue::number("scrollSpeed");
  // A scroll speed setting of 1 or less defers to the chart's own speed: a setting of 1 with a
  // chart at 2.4 records 2.4, a setting of 3 records 3.
  record.noteSpeed = scrollSpeed > 1 ? scrollSpeed : song.speed;
  record.isDownscroll = SaveValue::isTrue("downscroll");
  record.songNotes = notes;
  record.replayGameVer = version;
  record.timestamp = currentTimestamp();
  record.botPlay = SaveValue::isTrue("botplay");
  try {
    // The name is checked before the folder is created, so a refused song leaves nothing on disk.
    // It uses the song's original spelling, while the record holds it in lower case.
    std::string file = replayFilePath(fileNameFor(song.song, nowMs()));
    rt::File::createDirectory(folder());
    rt::File::saveContent(file, rt::Json::stringify(recordToJson(record)));
    return file;
  } catch (const rt::Error& error) {
    RT_TRACE("Replay not saved: " + error.message());
    return "";
  }
}

bool Replay::LoadFromJSON() {
  RT_TRACE("loading " + folder() + "/" + path + " replay...");
  try {
    // The current record is passed by value as the source of defaults, and the assignment comes
    // last. A throw while reading, parsing or converting therefore leaves `replay` untouched, and
    // a file without a timestamp keeps the one set at construction.
    replay = checked(recordFromJson(rt::Json::parse(rt::File::getContent(replayFilePath(path))), replay), path);
    loadError.clear();
    return true;
  } catch (const rt::Error& error) {
    loadError = error.message();
    RT_TRACE("failed!\n" + loadError);
    return false;
  }
}

rt::Ref<Replay> Replay::LoadReplay(const std::string& path) {
  auto loaded = rt::make<Replay>(path);
  // Turns the false result into an exception, so a caller never receives a replay that still holds
  // only its starting values because the load failed.
  if (!loaded->LoadFromJSON()) throw rt::Error("Could not load replay " + path + ": " + loaded->loadError);
  const ReplayRecord& record = loaded->replay;
  RT_TRACE("basic replay data:\nSong Name: " + record.songName + "\nSong Diff: " + std::to_string(record.songDiff) +
           "\nNotes Length: " + std::to_string(record.songNotes.size()));
  return loaded;
}

}  // namespace beatwick

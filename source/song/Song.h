#pragma once
// A chart: one song at one difficulty, read from "data/<folder key>/<chart>.json",
// a JSON object whose "song" key holds this record. Fields a chart may lack
// read as absent (the string ids) or as false / 0; keys that are not fields
// here are kept in `otherFields` and written back, so a chart loaded and
// saved again loses nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Object.h"
#include "source/song/Section.h"

namespace beatwick {

class Song : public rt::Object {
 public:
  Song(std::string song, std::vector<Section> notes, double bpm = 0)
      : song(std::move(song)), notes(std::move(notes)), bpm(bpm) {}

  // Loads chart `chartName` (lower-cased) from the folder of `folder`'s key.
  // A missing chart or one that is not a chart throws rt::Error naming the
  // file and the reason; the caller stays where it is.
  static rt::Ref<Song> loadFromJson(const std::string& chartName, const std::string& folder);
  // The chart under the top-level "song" key of JSON text, marked valid for
  // scoring, its numbers checked by ChartCheck. Throws rt::Error for
  // malformed text, a missing "song" record or a tempo that is not positive.
  static rt::Ref<Song> parseJSONshit(std::string_view text);

  // The folder key of a song name: every " " becomes "-", then lower case.
  static std::string folderKey(std::string_view name);
  // Text trimmed of white space at both ends, then cut after its last "}".
  static std::string_view trimChartText(std::string_view text);

  // The chart record and the whole chart file text ({"song": record}, compact).
  rt::Ref<rt::AnonObject> toRecord() const;
  std::string toJson() const;

  std::string song;
  std::vector<Section> notes;
  double bpm = 0;
  bool needsVoices = true;
  double speed = 1.0;
  std::optional<std::string> player1 = "zov";
  std::optional<std::string> player2 = "tolp";
  std::optional<std::string> duvVersion = "duv";
  std::optional<std::string> noteStyle = "normal";
  std::optional<std::string> stage = "stage";
  bool validScore = false;
  rt::Ref<rt::AnonObject> otherFields;

 private:
  static rt::Ref<Song> fromRecord(const rt::Dynamic& record);
};

}  // namespace beatwick

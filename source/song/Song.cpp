/*
 * Loads a chart file into a Song and turns a Song back into chart text. Loading runs in one
 * direction: the names become a path, the text is trimmed and parsed, fromRecord fills the fields
 * and the sections, and ChartCheck goes over the result before it is marked valid for scoring.
 * Failures on the way are rt::Error; loadFromJson reports them and throws them again with the
 * chart's id added. Writing mirrors the reading, with unknown keys set last.
 */
#include "source/song/Song.h"

#include "brindlekit/system/BkAssets.h"
#include "host/AssetType.h"
#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Std.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/ChartField.h"

namespace beatwick {

namespace {

// Goes together with the fields read in fromRecord: a new field needs its key here too, or the
// value is held twice and the copy in `otherFields` is written after the field.
constexpr std::string_view kKnownKeys[] = {"song",    "notes",   "bpm",        "needsVoices", "speed",     "player1",
                                           "player2", "duvVersion", "noteStyle", "stage",      "validScore"};

bool isKnownKey(std::string_view key) {
  for (std::string_view known : kKnownKeys) {
    if (key == known) return true;
  }
  return false;
}

// An absent id leaves its key out of the record altogether, so a chart that never named a stage is
// not given one by saving.
void setText(rt::AnonObject& record, std::string_view key, const std::optional<std::string>& value) {
  if (value) record.set(key, *value);
}

}  // namespace

// "My Song" gives "my-song"; two spaces in a row give two dashes. A name that is already a key
// comes out unchanged, so callers may pass either.
std::string Song::folderKey(std::string_view name) {
  return rt::StringTools::toLowerCase(rt::StringTools::replace(name, " ", "-"));
}

std::string_view Song::trimChartText(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && rt::Std::isSpace(text[start])) ++start;
  size_t lastBrace = text.find_last_of('}');
  if (lastBrace == std::string_view::npos || lastBrace < start) return {};
  // For `  {"a":1}xyz` start is 2 and the last brace is at 8, so 8 + 1 - 2 = 7 characters remain:
  // `{"a":1}`. The result is a view into the caller's text, which must outlive it.
  return text.substr(start, lastBrace + 1 - start);
}

rt::Ref<Song> Song::loadFromJson(const std::string& chartName, const std::string& folder) {
  RT_TRACE(chartName);
  std::string key = folderKey(folder);
  std::string chartFile = rt::StringTools::toLowerCase(chartName);
  RT_TRACE("loading " + key + "/" + chartFile);
  // Resolved by the path rules (current level, "shared", then the default
  // folder), which refuse names that could leave the data folder.
  std::string id = "data/" + key + "/" + chartFile + ".json";
  std::string text;
  // A missing or damaged chart is reported once with its id; the caller
  // decides how to go on (the menus stay where they are).
  try {
    // The folder and the chart are one name each: "a/b" would reach into
    // another song's folder, "/x" out of the data folder.
    if (!key.empty()) Paths::requireFolderName(key, "chart folder name");
    // Has to come before the path is resolved and the file opened. An empty folder key skips its
    // own check, but the chart name is checked in all cases.
    Paths::requireFolderName(chartFile, "chart name");
    // From here on `id` is the resolved path, so the messages below name the file actually tried;
    // if resolving throws, they show the unresolved one.
    id = Paths::getPath(id, host::AssetType::TEXT);
    text = host::Assets::getText(id);
  } catch (const rt::Error& error) {
    brindlekit::BkAssets::reportProblem(id, "the chart cannot be loaded: " + error.message());
    throw rt::Error("Could not load chart " + id + ": " + error.message());
  }
  // A second try block, so that text that was found but is no valid chart is reported as "cannot
  // be read" and not as a failed load.
  try {
    return parseJSONshit(trimChartText(text));
  } catch (const rt::Error& error) {
    brindlekit::BkAssets::reportProblem(id, "the chart cannot be read: " + error.message());
    throw rt::Error("Chart " + id + " cannot be read: " + error.message());
  }
}

rt::Ref<Song> Song::parseJSONshit(std::string_view text) {
  if (text.empty()) throw rt::Error("the chart text is empty");
  rt::Dynamic root = rt::Json::parse(text);
  if (!root.isObject()) throw rt::Error("the chart is not a JSON object");
  rt::Dynamic record = root.asObject()->get("song");
  if (!record.isObject()) throw rt::Error("the chart has no \"song\" record");
  rt::Ref<Song> chart = fromRecord(record);
  ChartCheck::apply(*chart);
  // Set after fromRecord, so it replaces whatever the file said: a chart with validScore false is
  // still marked true.
  chart->validScore = true;
  return chart;
}

// The record must already be known to be an object, as it is dereferenced unchecked; parseJSONshit
// tests that before calling.
rt::Ref<Song> Song::fromRecord(const rt::Dynamic& record) {
  const rt::AnonObject& fields = *record.asObject();
  rt::Dynamic sections = fields.get("notes");
  if (!sections.isNull() && !sections.isArray()) throw rt::Error("the chart's notes are not a list of sections");

  std::vector<Section> notes;
  if (sections.isArray()) {
    const auto& items = sections.asArray()->items;
    notes.reserve(items.size());
    // One bad section throws and so refuses the whole chart.
    for (size_t i = 0; i < items.size(); ++i) notes.push_back(Section::fromRecord(items[i], "section " + std::to_string(i)));
  }
  auto chart = rt::make<Song>(ChartField::toText(fields.get("song")).value_or(""), std::move(notes),
                              ChartField::toFloat(fields.get("bpm"), 0));
  // These fallbacks differ from the initial values in the class: a chart lacking the keys gets
  // needsVoices false and speed 0, whereas a Song made in code starts with true and 1.0.
  chart->needsVoices = ChartField::toBool(fields.get("needsVoices"), false);
  chart->speed = ChartField::toFloat(fields.get("speed"), 0);
  // Assigned even when absent, which clears the class's initial "zov"; the other text ids work the
  // same way.
  chart->player1 = ChartField::toText(fields.get("player1"));
  chart->player2 = ChartField::toText(fields.get("player2"));
  chart->duvVersion = ChartField::toText(fields.get("duvVersion"));
  chart->noteStyle = ChartField::toText(fields.get("noteStyle"));
  chart->stage = ChartField::toText(fields.get("stage"));
  chart->validScore = ChartField::toBool(fields.get("validScore"), false);
  for (const auto& [key, value] : fields.fields()) {
    if (isKnownKey(key)) continue;
    if (!chart->otherFields) chart->otherFields = rt::make<rt::AnonObject>();
    chart->otherFields->set(key, value);
  }
  return chart;
}

rt::Ref<rt::AnonObject> Song::toRecord() const {
  auto record = rt::make<rt::AnonObject>();
  record->set("song", song);
  auto sections = rt::make<rt::DynamicArray>();
  sections->items.reserve(notes.size());
  for (const Section& section : notes) sections->push(section.toRecord());
  record->set("notes", sections);
  record->set("bpm", bpm);
  record->set("needsVoices", needsVoices);
  record->set("speed", speed);
  setText(*record, "player1", player1);
  setText(*record, "player2", player2);
  setText(*record, "duvVersion", duvVersion);
  setText(*record, "noteStyle", noteStyle);
  setText(*record, "stage", stage);
  record->set("validScore", validScore);
  if (otherFields) {
    for (const auto& [key, value] : otherFields->fields()) record->set(key, value);
  }
  return record;
}

std::string Song::toJson() const {
  auto file = rt::make<rt::AnonObject>();
  // The record goes under "song" because parseJSONshit looks for it there.
  file->set("song", toRecord());
  return rt::Json::stringify(file);
}

}  // namespace beatwick

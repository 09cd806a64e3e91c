// A replay by name: its file name and record, read and written as a record
// of the file's own field names, and loading from the replay folder.
#include <cmath>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/song/Replay.h"

namespace beatwick {

namespace {

// Builds a new object on each call, so a caller that sets a field on the result changes only that
// object. To change the replay, a whole record has to be assigned back. The keys match those
// recordFrom looks up; rename one in both places.
rt::Dynamic recordValue(const ReplayRecord& record) {
  auto value = rt::make<rt::AnonObject>();
  value->set("songName", rt::Dynamic(record.songName));
  value->set("songDiff", rt::Dynamic(record.songDiff));
  value->set("noteSpeed", rt::Dynamic(record.noteSpeed));
  value->set("isDownscroll", rt::Dynamic(record.isDownscroll));
  value->set("songNotes", rt::toDynamic(record.songNotes));
  value->set("replayGameVer", rt::Dynamic(record.replayGameVer));
  value->set("timestamp", rt::Dynamic(record.timestamp));
  return rt::Dynamic(value);
}

// Fields left out keep the record's value; a note time that is not a finite
// number is refused, as the replay reader refuses it.
ReplayRecord recordFrom(const rt::Dynamic& value, ReplayRecord record) {
  if (value.isNull()) throw rt::Error("a replay record is expected");
  auto field = [&value](const char* name) { return rt::Reflect::field(value, name); };
  if (auto v = field("songName"); !v.isNull()) record.songName = v.toString();
  // Numbers and flags are taken only from a value of that type: a songDiff given as the text "2"
  // is passed over and the old one stays, while songName takes the text form of whatever is not
  // null.
  if (auto v = field("songDiff"); v.isNumber()) record.songDiff = v.toInt();
  if (auto v = field("noteSpeed"); v.isNumber()) record.noteSpeed = v.toFloat();
  if (auto v = field("isDownscroll"); v.isBool()) record.isDownscroll = v.asBool();
  if (auto v = field("songNotes"); !v.isNull()) {
    // Converted and checked apart from the record, which gets the whole list or nothing. An empty
    // list is not null and so clears the notes; a missing key keeps them.
    std::vector<double> notes = rt::fromDynamic<std::vector<double>>(v);
    for (double note : notes) {
      if (!std::isfinite(note)) throw rt::Error("a replay's note times are finite numbers");
    }
    record.songNotes = std::move(notes);
  }
  if (auto v = field("replayGameVer"); !v.isNull()) record.replayGameVer = v.toString();
  if (auto v = field("timestamp"); !v.isNull()) record.timestamp = v.toString();
  return record;
}

std::string versionText() { return Replay::version; }

}  // namespace

void Replay::registerClass() {
  if (rt::ClassRegistry::instance().classOf<Replay>()) return;
  rt::ClassBuilder<Replay>("Replay")
      .constructor<std::string>()
      .field<&Replay::path>("path")
      .accessor("replay", [](rt::Object& o) { return recordValue(static_cast<Replay&>(o).replay); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  auto& replay = static_cast<Replay&>(o);
                  // Starts from the present record, so assigning just {songDiff: 2} leaves the
                  // other fields alone. recordFrom works on a copy: when it throws, this
                  // assignment is not reached and the replay stays as it was.
                  replay.replay = recordFrom(v, replay.replay);
                })
      .accessor("loadError", [](rt::Object& o) { return rt::Dynamic(static_cast<Replay&>(o).loadError); }, nullptr)
      .method("LoadFromJSON", [](Replay& r, rt::Args) { return rt::Dynamic(r.LoadFromJSON()); })
      .staticMethod("LoadReplay",
                    [](rt::Args a) {
                      return rt::Dynamic(Replay::LoadReplay(a.empty() ? std::string() : a[0].toString()));
                    })
      .staticMethod("folder", [](rt::Args) { return rt::Dynamic(Replay::folder()); })
      .staticAccessor<&versionText>("version");
}

}  // namespace beatwick

/*
 * Turns one section of a parsed chart into a Section and back into a record. Reading throws on a
 * wrong shape (a section that is no object, notes that are no list, a malformed note, too many
 * steps), while plain fields go through ChartField with a fallback. Keys outside the known list
 * travel in `otherFields` and are written last.
 */
#include "source/song/Section.h"

#include <string_view>

#include "runtime/Error.h"
#include "source/song/ChartField.h"

namespace beatwick {

namespace {

// Has to name each key that fromRecord reads into a field. One left out would also land in
// `otherFields`, and toRecord would then set it again after the field, with the value from the
// file.
constexpr std::string_view kKnownKeys[] = {"sectionNotes", "typeOfSection", "lengthInSteps", "mustHitSection",
                                           "bpm",          "changeBPM",     "altAnim"};

bool isKnownKey(std::string_view key) {
  for (std::string_view known : kKnownKeys) {
    if (key == known) return true;
  }
  return false;
}

// A note entry needs at least a time and a lane; a missing sustain is a tap.
SectionNote noteFromEntry(const rt::Dynamic& entry, const std::string& where) {
  if (!entry.isArray()) throw rt::Error(where + " is not a [time, lane, sustain] entry");
  const auto& values = entry.asArray()->items;
  // The size is tested first because the indexing after it relies on at least two values.
  if (values.size() < 2 || !values[0].isNumber() || !values[1].isNumber() ||
      (values.size() > 2 && !values[2].isNumber())) {
    throw rt::Error(where + " is not a [time, lane, sustain] entry");
  }
  SectionNote note;
  note.strumTime = values[0].toFloat();
  note.noteData = values[1].toInt();
  // A lane of 3 equals its Int and leaves laneAsWritten empty; 3.5 equals no Int, so 3.5 is kept
  // beside noteData.
  if (values[1].toFloat() != note.noteData) note.laneAsWritten = values[1].toFloat();
  note.sustainLength = values.size() > 2 ? values[2].toFloat() : 0;
  if (values.size() > 3) note.extra.assign(values.begin() + 3, values.end());
  return note;
}

// Writes three values at least: an entry read as [500, 1] comes back as [500, 1, 0], followed by
// whatever `extra` holds.
rt::Ref<rt::DynamicArray> entryFromNote(const SectionNote& note) {
  auto entry = rt::make<rt::DynamicArray>();
  entry->items.reserve(3 + note.extra.size());
  entry->push(note.strumTime);
  entry->push(note.noteData);
  entry->push(note.sustainLength);
  for (const rt::Dynamic& value : note.extra) entry->push(value);
  return entry;
}

}  // namespace

Section Section::fromRecord(const rt::Dynamic& record, const std::string& where) {
  if (!record.isObject()) throw rt::Error(where + " is not an object");
  const rt::AnonObject& fields = *record.asObject();
  const rt::Dynamic length = fields.get("lengthInSteps");
  // Everything that walks a section (the editor's grid, the clock's step
  // sums) does so step by step; the chart editor sets at most this many.
  // Bounded as written and as read: a large negative number wraps to a large
  // positive Int.
  Section section(ChartField::toInt(length, 16));
  // The negated <= also refuses NaN, which fails every comparison. A length of 1000 fails the
  // first test; -4294966296 passes it but wraps to 1000 as an Int, and the second test catches
  // that.
  if ((length.isNumber() && !(length.toFloat() <= MAX_LENGTH_IN_STEPS)) || section.lengthInSteps > MAX_LENGTH_IN_STEPS) {
    throw rt::Error(where + " is " + length.toString() + " steps long; a section may have at most " +
                    std::to_string(MAX_LENGTH_IN_STEPS));
  }
  section.typeOfSection = ChartField::toInt(fields.get("typeOfSection"), 0);
  section.mustHitSection = ChartField::toBool(fields.get("mustHitSection"), false);
  section.bpm = ChartField::toOptionalFloat(fields.get("bpm"));
  section.changeBPM = ChartField::toBool(fields.get("changeBPM"), false);
  const rt::Dynamic altAnim = fields.get("altAnim");
  // Null is kept apart from false, so that toRecord can write null back; the field's own initial
  // value, false, must not show through here.
  section.altAnim = altAnim.isNull() ? std::nullopt : std::optional<bool>(ChartField::toBool(altAnim, false));

  rt::Dynamic notes = fields.get("sectionNotes");
  if (!notes.isNull() && !notes.isArray()) throw rt::Error(where + ": sectionNotes is not a list");
  if (notes.isArray()) {
    const auto& entries = notes.asArray()->items;
    section.sectionNotes.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      // `where` grows with the depth, giving messages such as "section 3, note 0 is not a [time,
      // lane, sustain] entry". Both indexes count from 0.
      section.sectionNotes.push_back(noteFromEntry(entries[i], where + ", note " + std::to_string(i)));
    }
  }
  for (const auto& [key, value] : fields.fields()) {
    if (isKnownKey(key)) continue;
    // Made on the first unknown key only, so the reference stays null for a plain section and
    // toRecord has to test it.
    if (!section.otherFields) section.otherFields = rt::make<rt::AnonObject>();
    section.otherFields->set(key, value);
  }
  return section;
}

rt::Ref<rt::AnonObject> Section::toRecord() const {
  auto record = rt::make<rt::AnonObject>();
  auto notes = rt::make<rt::DynamicArray>();
  notes->items.reserve(sectionNotes.size());
  for (const SectionNote& note : sectionNotes) notes->push(entryFromNote(note));
  record->set("sectionNotes", notes);
  record->set("lengthInSteps", lengthInSteps);
  record->set("typeOfSection", typeOfSection);
  record->set("mustHitSection", mustHitSection);
  if (bpm) record->set("bpm", *bpm);
  record->set("changeBPM", changeBPM);
  record->set("altAnim", altAnim ? rt::Dynamic(*altAnim) : rt::Dynamic());
  if (otherFields) {
    for (const auto& [key, value] : otherFields->fields()) record->set(key, value);
  }
  return record;
}

}  // namespace beatwick

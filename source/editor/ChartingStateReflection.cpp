// The chart editor by name: its panels' controls, the chart it edits, the
// grid and section operations and the chart file operations. Section notes
// travel as the chart's [time, lane, hold] triples.
#include "host/FileSaveOutcome.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "source/editor/ChartingState.h"
#include "source/song/Section.h"

namespace beatwick {

namespace {

using C = ChartingState;

// Stands in for the result of methods that return nothing: each such binding runs the call first
// and then yields this null through the comma operator.
rt::Dynamic none() { return rt::Dynamic(); }
// An argument past the end reads as null, so a caller may leave off trailing arguments; the typed
// readers below go through here and need no size check of their own.
rt::Dynamic at(rt::Args a, size_t i) { return i < a.size() ? a[i] : none(); }
// A missing or non-number argument gives the fallback instead of an error. A number that is
// present goes on without a range check, so a binding that needs limits has to test them itself.
int32_t intAt(rt::Args a, size_t i, int32_t fallback) { return at(a, i).isNumber() ? at(a, i).toInt() : fallback; }
double numberAt(rt::Args a, size_t i, double fallback = 0) { return at(a, i).isNumber() ? at(a, i).toFloat() : fallback; }
// Only a boolean counts here: any other kind of value gives the fallback, just as a missing
// argument does.
bool flagAt(rt::Args a, size_t i, bool fallback) { return at(a, i).isBool() ? at(a, i).asBool() : fallback; }
// Null and missing both become empty text, so a callee cannot tell them from an empty string;
// other values are turned into their text.
std::string textAt(rt::Args a, size_t i) { return at(a, i).isNull() ? std::string() : at(a, i).toString(); }
// Gives null for a missing argument, for a plain value and for an instance that does not cast to
// Note, so a binding needs one test to cover them all.
rt::Ref<Note> noteAt(rt::Args a, size_t i) {
  const rt::Dynamic value = at(a, i);
  return value.isInstance() ? rt::dynamicCast<Note>(value.asInstance()) : nullptr;
}

// Readers find the parts by position: a note at time 1200 in lane 3 held for 150 becomes [1200, 3,
// 150].
rt::Dynamic noteTriple(const SectionNote& note) {
  auto triple = rt::make<rt::DynamicArray>();
  triple->push(rt::Dynamic(note.strumTime));
  triple->push(rt::Dynamic(note.noteData));
  triple->push(rt::Dynamic(note.sustainLength));
  return rt::Dynamic(triple);
}

// Builds new arrays from the notes' numbers, so a caller that changes the result leaves the chart
// itself as it was.
rt::Dynamic notesValue(const std::vector<std::vector<SectionNote>*>& sections) {
  auto list = rt::make<rt::DynamicArray>();
  for (const std::vector<SectionNote>* notes : sections) {
    auto section = rt::make<rt::DynamicArray>();
    // A null pointer still yields an empty list, which keeps the outer list in step with the
    // sections: three pointers with the second null give three entries, the middle one empty.
    if (notes) {
      for (const SectionNote& note : *notes) section->push(noteTriple(note));
    }
    list->push(rt::Dynamic(section));
  }
  return rt::Dynamic(list);
}

void addPanels(rt::ClassBuilder<C, MusicBeatState>& b) {
  b.field<&C::stepperLength>("stepperLength")
      .field<&C::check_mustHitSection>("check_mustHitSection")
      .field<&C::stepperSectionBPM>("stepperSectionBPM")
      .field<&C::stepperSusLength>("stepperSusLength")
      .method("addSongUI", [](C& c, rt::Args) { return c.addSongUI(), none(); })
      .method("addSectionUI", [](C& c, rt::Args) { return c.addSectionUI(), none(); })
      .method("addNoteUI", [](C& c, rt::Args) { return c.addNoteUI(), none(); })
      .method("updateSectionUI", [](C& c, rt::Args) { return c.updateSectionUI(), none(); })
      .method("updateNoteUI", [](C& c, rt::Args) { return c.updateNoteUI(), none(); });
}

// Left-out numbers take the fallback written at each entry: copySection gets 1, shiftNotes three
// zeros, and changeSection 0, which is a section index and not a step from the current one.
void addGrid(rt::ClassBuilder<C, MusicBeatState>& b) {
  b.field<&C::_song>("_song")
      .field<&C::lastNote>("lastNote")
      .method("getYfromStrum", [](C& c, rt::Args a) { return rt::Dynamic(c.getYfromStrum(numberAt(a, 0))); })
      .method("getStrumTime", [](C& c, rt::Args a) { return rt::Dynamic(c.getStrumTime(numberAt(a, 0))); })
      .method("sectionStartTime", [](C& c, rt::Args) { return rt::Dynamic(c.sectionStartTime()); })
      .method("stepStartTime", [](C& c, rt::Args a) { return rt::Dynamic(c.stepStartTime(intAt(a, 0, 0))); })
      .method("addNote", [](C& c, rt::Args a) { return c.addNote(noteAt(a, 0)), none(); })
      .method("deleteNote",
              [](C& c, rt::Args a) {
                // Without a usable note the call does nothing and still returns null; addNote
                // differs in that it passes the null on to the editor.
                if (auto note = noteAt(a, 0)) c.deleteNote(note);
                return none();
              })
      .method("selectNote",
              [](C& c, rt::Args a) {
                if (auto note = noteAt(a, 0)) c.selectNote(note);
                return none();
              })
      .method("changeNoteSustain", [](C& c, rt::Args a) { return c.changeNoteSustain(numberAt(a, 0)), none(); })
      .method("clearSection", [](C& c, rt::Args) { return c.clearSection(), none(); })
      .method("copySection", [](C& c, rt::Args a) { return c.copySection(intAt(a, 0, 1)), none(); })
      .method("shiftNotes",
              [](C& c, rt::Args a) { return c.shiftNotes(intAt(a, 0, 0), intAt(a, 1, 0), intAt(a, 2, 0)), none(); })
      .method("addSection",
              [](C& c, rt::Args a) {
                // The 16 applies only when the length is missing or not a number. An explicit 0 is
                // kept and fails the range test below.
                const int32_t length = intAt(a, 0, 16);
                // Tested before the editor is called, so a refused length throws while the chart
                // is still unchanged.
                if (length < 1 || length > Section::MAX_LENGTH_IN_STEPS)
                  throw rt::Error("a section is 1 to " + std::to_string(Section::MAX_LENGTH_IN_STEPS) + " steps long");
                return c.addSection(length), none();
              })
      .method("newSection",
              [](C& c, rt::Args a) {
                // Follows the same length rule as addSection, so both entries accept the same
                // range.
                const int32_t length = intAt(a, 0, 16);
                if (length < 1 || length > Section::MAX_LENGTH_IN_STEPS)
                  throw rt::Error("a section is 1 to " + std::to_string(Section::MAX_LENGTH_IN_STEPS) + " steps long");
                // The caller receives the record made by toRecord, not a Section object. Left-out
                // flags count as false for the first and true for the second.
                return rt::Dynamic(c.newSection(length, flagAt(a, 1, false), flagAt(a, 2, true)).toRecord());
              })
      .method("changeSection", [](C& c, rt::Args a) { return c.changeSection(intAt(a, 0, 0), flagAt(a, 1, true)), none(); })
      .method("resetSection", [](C& c, rt::Args a) { return c.resetSection(flagAt(a, 0, false)), none(); })
      .method("recalculateSteps", [](C& c, rt::Args) { return rt::Dynamic(c.recalculateSteps()); })
      .method("updateGrid", [](C& c, rt::Args) { return c.updateGrid(), none(); })
      .method("getNotes", [](C& c, rt::Args) { return notesValue(c.getNotes()); });
}

// The chart file operations keep their own checks: song names that could name
// a path are refused where the editor reads and writes.
void addFiles(rt::ClassBuilder<C, MusicBeatState>& b) {
  // Given a getter but a null setter, so the name can be read but offers no way to assign.
  b.accessor("_file", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o)._file); }, nullptr)
      .method("loadSong", [](C& c, rt::Args a) { return c.loadSong(textAt(a, 0)), none(); })
      .method("loadJson", [](C& c, rt::Args a) { return c.loadJson(textAt(a, 0)), none(); })
      .method("autosaveSong", [](C& c, rt::Args) { return c.autosaveSong(), none(); })
      .method("loadAutosave", [](C& c, rt::Args) { return c.loadAutosave(), none(); })
      .method("saveLevel", [](C& c, rt::Args) { return c.saveLevel(), none(); })
      .method("onSaveComplete",
              [](C& c, rt::Args a) {
                // The outcome must be a record, since the reader below calls asObject on it; a
                // missing argument is null and is refused here too.
                const rt::Dynamic outcome = at(a, 0);
                if (!outcome.isObject()) throw rt::Error("onSaveComplete takes a record {type, path, reason}");
                auto text = [&outcome](const char* name) {
                  // A field that is null becomes empty text, so a record holding only a type still
                  // makes a complete outcome with empty path and reason.
                  const rt::Dynamic value = outcome.asObject()->get(name);
                  return value.isNull() ? std::string() : value.toString();
                };
                return c.onSaveComplete(host::FileSaveOutcome{text("type"), text("path"), text("reason")}), none();
              })
      .method("clearSong", [](C& c, rt::Args) { return c.clearSong(), none(); })
      .method("loadLevel", [](C& c, rt::Args) { return c.loadLevel(), none(); });
}

}  // namespace

// Returns at once when the class is already registered, so repeated calls do not build a second
// entry.
void ChartingState::registerClass() {
  if (rt::ClassRegistry::instance().classOf<ChartingState>()) return;
  rt::ClassBuilder<C, MusicBeatState> builder("ChartingState");
  // Creation by name ignores its arguments. lastSection is bound as a static field because it
  // belongs to the class and outlives a single editor: leaving for play stores the current section
  // there.
  builder.factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<ChartingState>(); })
      .staticField<&C::lastSection>("lastSection");
  addPanels(builder);
  addGrid(builder);
  addFiles(builder);
}

}  // namespace beatwick

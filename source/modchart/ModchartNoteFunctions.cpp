/*
 * Reads and changes rendered notes on behalf of Lua scripts. The bridge's dispatcher finds a body
 * by its Lua name and passes it the converted arguments. The body turns an index argument into a
 * sprite through the running play, then either returns a value read from the note or changes it
 * and returns null. Lookups run afresh on each call and throw when nothing is found, so the bodies
 * work with references and need no null checks of their own for notes.
 */
#include "source/modchart/ModchartNoteFunctions.h"

#include <array>
#include <cstdlib>

#include "brindlekit/math/BkPoint.h"
#include "runtime/Error.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

namespace {

using brindlekit::BkSprite;
using Args = ModchartArgs;

constexpr const char* MISSING_NOTE = "error! there is no rendered note with the ID: ";
constexpr const char* MISSING_NOTE_TO_MOVE = "error! you cannot set a rendered notes position when it doesnt exist! ID: ";

// Turns the play's null for an index outside the group into an error, with the index appended to
// the message. With three notes on screen, index 3 throws "error! there is no rendered note with
// the ID: 3".
BkSprite& noteAt(ModchartState& bridge, int32_t index, const char* message = MISSING_NOTE) {
  BkSprite* note = bridge.play().note(index);
  if (!note) throw rt::Error(message + std::to_string(index));
  return *note;
}

// The position is that of the argument in the Lua call, counted from 0; the note's index is the
// value found there.
BkSprite& noteOf(ModchartState& bridge, const Args& args, size_t position) {
  return noteAt(bridge, args.integer(position));
}

// The note a setter works on, marked as the script's from now on.
BkSprite& takeOver(ModchartState& bridge, int32_t index, const char* message = MISSING_NOTE) {
  // The lookup comes first, so an index that names no note throws before anything is marked.
  BkSprite& note = noteAt(bridge, index, message);
  bridge.play().markModifiedByLua(note);
  return note;
}

// The parent is the note created just before this one, whether or not it is a sustain. A note
// without a predecessor counts as its own parent, so the parent getters then answer for the note
// itself.
BkSprite& parentOf(ModchartState& bridge, BkSprite& note) {
  BkSprite* parent = bridge.play().noteFacts(note).prevNote;
  return parent ? *parent : note;
}

// The dispatcher pushes nothing for a null result, so a setter returns no values to Lua.
rt::Dynamic none() { return rt::Dynamic(); }

rt::Dynamic getRenderedNotes(ModchartState& bridge, const Args&) { return rt::Dynamic(bridge.play().noteCount()); }

rt::Dynamic getRenderedNoteX(ModchartState& bridge, const Args& args) { return rt::Dynamic(noteOf(bridge, args, 0).x); }
rt::Dynamic getRenderedNoteY(ModchartState& bridge, const Args& args) { return rt::Dynamic(noteOf(bridge, args, 0).y); }

rt::Dynamic getRenderedNoteType(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(bridge.play().noteFacts(noteOf(bridge, args, 0)).noteData);
}

rt::Dynamic isSustain(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(bridge.play().noteFacts(noteOf(bridge, args, 0)).isSustainNote);
}

rt::Dynamic isParentSustain(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(bridge.play().noteFacts(parentOf(bridge, noteOf(bridge, args, 0))).isSustainNote);
}

rt::Dynamic getRenderedNoteParentX(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(parentOf(bridge, noteOf(bridge, args, 0)).x);
}

rt::Dynamic getRenderedNoteParentY(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(parentOf(bridge, noteOf(bridge, args, 0)).y);
}

// Despite the name, this returns mustPress, not whether the note has been hit.
rt::Dynamic getRenderedNoteHit(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(bridge.play().noteFacts(noteOf(bridge, args, 0)).mustPress);
}

rt::Dynamic getRenderedNoteCalcX(ModchartState& bridge, const Args& args) {
  ModchartPlay& play = bridge.play();
  const ModchartPlay::NoteFacts facts = play.noteFacts(noteOf(bridge, args, 0));
  const int32_t lane = std::abs(facts.noteData);
  // The full receptor list starts with the opponent's four, so the opponent's lane serves directly
  // as an index there, while the player's lane needs the player's own list. For noteData -2 the
  // lane is 2: receptor(2) or playerReceptor(2).
  BkSprite* receptor = facts.mustPress ? play.playerReceptor(lane) : play.receptor(lane);
  if (!receptor) throw rt::Error("there is no receptor for lane " + std::to_string(lane));
  return rt::Dynamic(receptor->x);
}

rt::Dynamic anyNotes(ModchartState& bridge, const Args&) { return rt::Dynamic(bridge.play().noteCount() > 0); }

rt::Dynamic getRenderedNoteStrumtime(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(bridge.play().noteFacts(noteOf(bridge, args, 0)).strumTime);
}

rt::Dynamic getRenderedNoteScaleX(ModchartState& bridge, const Args& args) {
  BkSprite& note = noteOf(bridge, args, 0);
  return rt::Dynamic(note.scale ? note.scale->x() : 0.0);
}

rt::Dynamic setRenderedNotePos(ModchartState& bridge, const Args& args) {
  // The index is the last argument but is read first, so a missing note fails before either
  // coordinate is set.
  BkSprite& note = takeOver(bridge, args.integer(2), MISSING_NOTE_TO_MOVE);
  note.set_x(args.number(0));
  note.set_y(args.number(1));
  return none();
}

rt::Dynamic setRenderedNoteAlpha(ModchartState& bridge, const Args& args) {
  takeOver(bridge, args.integer(1)).set_alpha(args.number(0));
  return none();
}

rt::Dynamic setRenderedNoteScale(ModchartState& bridge, const Args& args) {
  // The first two arguments are integers handed to setGraphicSize, not factors written to the
  // scale that getRenderedNoteScaleX reads.
  takeOver(bridge, args.integer(2)).setGraphicSize(args.integer(0), args.integer(1));
  return none();
}

rt::Dynamic getRenderedNoteWidth(ModchartState& bridge, const Args& args) {
  return rt::Dynamic(noteOf(bridge, args, 0).get_width());
}

rt::Dynamic setRenderedNoteAngle(ModchartState& bridge, const Args& args) {
  takeOver(bridge, args.integer(1)).set_angle(args.number(0));
  return none();
}

// The size must match the number of entries: with too few, the remaining slots would hold null
// names and bodies, which registration would still try to use.
constexpr std::array<ModchartFunction, 18> list{{
    {"getRenderedNotes", &getRenderedNotes},
    {"getRenderedNoteX", &getRenderedNoteX},
    {"getRenderedNoteY", &getRenderedNoteY},
    {"getRenderedNoteType", &getRenderedNoteType},
    {"isSustain", &isSustain},
    {"isParentSustain", &isParentSustain},
    {"getRenderedNoteParentX", &getRenderedNoteParentX},
    {"getRenderedNoteParentY", &getRenderedNoteParentY},
    {"getRenderedNoteHit", &getRenderedNoteHit},
    {"getRenderedNoteCalcX", &getRenderedNoteCalcX},
    {"anyNotes", &anyNotes},
    {"getRenderedNoteStrumtime", &getRenderedNoteStrumtime},
    {"getRenderedNoteScaleX", &getRenderedNoteScaleX},
    {"setRenderedNotePos", &setRenderedNotePos},
    {"setRenderedNoteAlpha", &setRenderedNoteAlpha},
    {"setRenderedNoteScale", &setRenderedNoteScale},
    {"getRenderedNoteWidth", &getRenderedNoteWidth},
    {"setRenderedNoteAngle", &setRenderedNoteAngle},
}};

}  // namespace

// The returned span owns nothing; it stays valid because the table lives as long as the program.
ModchartFunctionList ModchartNoteFunctions::functions() { return list; }

}  // namespace beatwick

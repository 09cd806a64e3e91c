#pragma once
// The modchart functions that read and reshape the notes on screen. A note is
// addressed by its index in the play's group of spawned notes (index 0 first);
// an index that names no note is a Lua error naming the index. The setters
// mark the note as taken over by the script before they change it, so the
// play no longer places it.
#include "source/modchart/ModchartFunction.h"

namespace beatwick {

class ModchartNoteFunctions {
 public:
  // In registration order: getRenderedNotes, getRenderedNoteX, getRenderedNoteY,
  // getRenderedNoteType, isSustain, isParentSustain, getRenderedNoteParentX,
  // getRenderedNoteParentY, getRenderedNoteHit, getRenderedNoteCalcX, anyNotes,
  // getRenderedNoteStrumtime, getRenderedNoteScaleX, setRenderedNotePos,
  // setRenderedNoteAlpha, setRenderedNoteScale, getRenderedNoteWidth,
  // setRenderedNoteAngle.
  static ModchartFunctionList functions();
};

}  // namespace beatwick

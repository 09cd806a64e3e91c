/*
 * Moves the selected objects frame by frame, by the difference between the pointer's present
 * position and the one stored at the end of the last handled frame. The first pressed frame only
 * marks the drag as started, so objects begin to move on the next one.
 */
#include "brindlekit/system/debug/interaction/tools/Mover.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/debug/interaction/tools/Pointer.h"

namespace brindlekit {

Tool& Mover::init(Interaction& brain) {
  Tool::init(brain);
  _lastCursorPosition = rt::make<BkPoint>();
  _name = "Mover";
  _shortcut = "Shift";
  setButton(rt::make<GraphicMoverTool>(0, 0));
  setCursor(rt::make<GraphicMoverTool>(0, 0));
  return *this;
}

void Mover::update() {
  if (!isActive() && !_brain->keyPressed(KEY_SHIFT)) return;
  if (_brain->pointerPressed) {
    if (_dragging) doDragging();
    else startDragging();
  } else if (_brain->pointerJustReleased) {
    _dragging = false;
  }
  // Stored after the drag step, which needs the old value: a pointer going from 100 to 104 moves
  // objects by 4, then 104 becomes the new base.
  _lastCursorPosition->set(_brain->brindlekitPointer->x(), _brain->brindlekitPointer->y());
}

void Mover::startDragging() {
  if (_dragging) return;
  _dragging = true;
  // As the active tool there is no selection drag to cancel, since the pointer ignores input while
  // inactive.
  if (isActive()) return;
  // The press that starts a Shift-drag also started a selection drag in the
  // pointer, which must not change the selection.
  if (auto* pointer = dynamic_cast<Pointer*>(_brain->activeTool.get())) pointer->cancelSelection();
}

void Mover::doDragging() {
  const double dx = _brain->brindlekitPointer->x() - _lastCursorPosition->x();
  const double dy = _brain->brindlekitPointer->y() - _lastCursorPosition->y();
  const auto& members = _brain->selectedItems->members;
  for (size_t i = 0; members && i < members->size(); ++i) {
    auto* object = dynamic_cast<BkObject*>((*members)[i].get());
    if (!object) continue;
    object->set_x(object->x + dx);
    object->set_y(object->y + dy);
  }
}

}  // namespace brindlekit

/*
 * Turns a press, drag and release into a change of the brain's selection. The press stores a start
 * point, later frames stretch the area to the pointer, and the release has the brain collect the
 * items inside it, which then replace or toggle the selection. Points and area are in world
 * coordinates; only drawing converts them to the screen.
 */
#include "brindlekit/system/debug/interaction/tools/Pointer.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/interaction/DebugDrawing.h"
#include "brindlekit/system/debug/interaction/Interaction.h"

namespace brindlekit {

Pointer::Pointer()
    : _selectionStartPoint(rt::make<BkPoint>()),
      _selectionEndPoint(rt::make<BkPoint>()),
      _selectionArea(rt::make<BkRect>()) {}

Tool& Pointer::init(Interaction& brain) {
  Tool::init(brain);
  _name = "Pointer";
  setButton(rt::make<GraphicCursorCross>(0, 0));
  setCursor(rt::make<GraphicCursorCross>(0, 0));
  return *this;
}

void Pointer::update() {
  if (!isActive()) return;
  if (_brain->pointerJustPressed && !_selectionHappening) startSelection();
  if (_selectionHappening) {
    _selectionEndPoint->set(_brain->brindlekitPointer->x(), _brain->brindlekitPointer->y());
    calculateSelectionArea();
  }
  if (!_brain->pointerJustReleased) return;
  // Must run before the emptiness test below, because it fills the item list that the test reads.
  if (_selectionHappening) stopSelection(true);
  if (_itemsInSelectionArea.empty()) {
    // A cancelled drag also ends with an empty list; the flag, kept until the next press, stops
    // that from clearing the selection.
    if (!_brain->keyPressed(KEY_CONTROL) && !_selectionCancelled) _brain->clearSelection();
  } else {
    handleItemAddition(_itemsInSelectionArea);
  }
}

void Pointer::startSelection() {
  _selectionHappening = true;
  _selectionCancelled = false;
  _selectionStartPoint->set(_brain->brindlekitPointer->x(), _brain->brindlekitPointer->y());
  _itemsInSelectionArea.clear();
}

void Pointer::stopSelection(bool findItems) {
  if (!_selectionHappening) return;
  _selectionEndPoint->set(_brain->brindlekitPointer->x(), _brain->brindlekitPointer->y());
  calculateSelectionArea();
  if (findItems) _brain->findItemsWithinState(_itemsInSelectionArea, BkG::get_state(), *_selectionArea);
  _selectionHappening = false;
  // Reset only after the search, which reads this area.
  _selectionArea->set(0, 0, 0, 0);
}

void Pointer::cancelSelection() {
  if (!_selectionHappening) return;
  _selectionCancelled = true;
  stopSelection(false);
}

// Makes the size positive whichever way the drag went. From (50, 40) to (20, 60) the width is -30,
// so it becomes 30 and x moves to 20, giving x 20, y 40, width 30, height 20.
void Pointer::calculateSelectionArea() {
  double x = _selectionStartPoint->x(), y = _selectionStartPoint->y();
  double width = _selectionEndPoint->x() - x, height = _selectionEndPoint->y() - y;
  if (width < 0) {
    width = -width;
    x -= width;
  }
  if (height < 0) {
    height = -height;
    y -= height;
  }
  _selectionArea->set(x, y, width, height);
}

void Pointer::handleItemAddition(const std::vector<rt::Ref<BkBasic>>& items) {
  const bool adding = _brain->keyPressed(KEY_CONTROL);
  if (items.empty()) return;
  if (!adding) _brain->clearSelection();
  for (const rt::Ref<BkBasic>& item : items) {
    // With Control each found item is toggled: one already selected is taken out, another is put
    // in.
    if (adding && _brain->selectedItems->indexOf(item.get()) >= 0) {
      _brain->selectedItems->remove(item);
    } else {
      _brain->selectedItems->add(item);
    }
  }
}

void Pointer::draw() {
  display::Graphics* gfx = DebugDrawing::begin();
  if (!gfx) return;
  if (_selectionHappening && BkG::camera) {
    gfx->lineStyle(0.9, 0xBB0000);
    gfx->drawRect(_selectionArea->x - BkG::camera->scroll->x(), _selectionArea->y - BkG::camera->scroll->y(),
                  _selectionArea->width, _selectionArea->height);
  }
  DebugDrawing::commit();
}

}  // namespace brindlekit

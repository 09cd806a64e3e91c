#pragma once
// Drags every selected object by the distance the mouse moves: while it is
// the active tool, and with any tool while Shift is held.
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/debug/interaction/tools/Tool.h"

namespace brindlekit {

class Mover : public Tool {
 public:
  static constexpr int KEY_SHIFT = 16;

  bool _dragging = false;
  rt::Ref<BkPoint> _lastCursorPosition;

  Tool& init(Interaction& brain) override;
  void update() override;
  void startDragging();
  void stopDragging() { _dragging = false; }
  void doDragging();
};

}  // namespace brindlekit

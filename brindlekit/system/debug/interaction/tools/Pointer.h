#pragma once
// The selection tool: a drag over the game (or a click on one point)
// selects the sprites under it; with Control held the found sprites are
// added to or taken out of the selection instead of replacing it.
#include <vector>

#include "brindlekit/BkBasic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/debug/interaction/tools/Tool.h"

namespace brindlekit {

class Pointer : public Tool {
 public:
  static constexpr int KEY_CONTROL = 17;

  Pointer();

  rt::Ref<BkPoint> _selectionStartPoint;
  rt::Ref<BkPoint> _selectionEndPoint;
  bool _selectionHappening = false;
  bool _selectionCancelled = false;
  rt::Ref<BkRect> _selectionArea;
  std::vector<rt::Ref<BkBasic>> _itemsInSelectionArea;

  Tool& init(Interaction& brain) override;
  void update() override;
  void draw() override;
  void startSelection();
  void stopSelection(bool findItems = true);
  void cancelSelection();
  void calculateSelectionArea();
  void handleItemAddition(const std::vector<rt::Ref<BkBasic>>& items);
  void updateConsoleSelection() {}
};

}  // namespace brindlekit

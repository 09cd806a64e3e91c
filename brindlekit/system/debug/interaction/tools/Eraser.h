#pragma once
// Kills the selected objects and empties the selection; with Shift held it
// also takes them out of the current state's groups. It runs when Delete
// has been released, or when made the active tool, which it leaves at once.
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/debug/interaction/tools/Tool.h"

namespace brindlekit {

class Eraser : public Tool {
 public:
  static constexpr int KEY_SHIFT = 16;
  static constexpr int KEY_DELETE = 46;

  Tool& init(Interaction& brain) override;
  void update() override;
  void activate() override;
  void doDeletion(bool remove);
  void findAndDelete(BkGroup& items, bool remove = false);
  void removeFromMemory(BkBasic& item, BkTypedGroupBase& group);
};

}  // namespace brindlekit

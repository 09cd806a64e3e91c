#pragma once
// A UI screen (state or sub-state): the receiver of widget events that can
// also move its root container's focus.
#include "brindlekit/addons/ui/interfaces/IEventGetter.h"
#include "runtime/Object.h"

namespace brindlekit {

class IBkUIWidget;

class IBkUIState : public IEventGetter {
 public:
  // With give true the widget becomes the focus of the root container;
  // with give false the focus is cleared.
  virtual void forceFocus(bool give, IBkUIWidget* widget) = 0;
};

}  // namespace brindlekit

#pragma once
// One registered tooltip of a screen: the button whose hover drives it (the
// widget itself when it is a toolkit button, else a clear button the manager
// keeps over the thing), the thing, the hover time so far and what to show.
#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/ui/interfaces/IBkUIButton.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/AnonObject.h"

namespace brindlekit {

class BkUITooltipEntry : public rt::Object, public IBkDestroyable {
 public:
  // Absent delay and moving fields are written into the data (-1, false).
  BkUITooltipEntry(rt::Ref<BkSprite> btn, rt::Ref<rt::AnonObject> data, rt::Ref<BkObject> obj = nullptr);
  void destroy() override;
  IBkUIButton* button() const { return dynamic_cast<IBkUIButton*>(btn.get()); }

  rt::Ref<BkObject> obj;
  rt::Ref<BkSprite> btn;
  double count = 0;
  rt::Ref<rt::AnonObject> data;
  bool enabled = true;
  bool sticky = false;
};

}  // namespace brindlekit

#pragma once
// One list of widgets the UI cursor walks, with the box around them (top
// left corner and size, whole pixels). The widgets belong to their screen.
#include <cstdint>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "runtime/Object.h"

namespace brindlekit {

class CursorWidgetList : public rt::Object {
 public:
  using Widgets = std::vector<rt::Ref<BkSprite>>;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  Widgets widgets;
};

}  // namespace brindlekit

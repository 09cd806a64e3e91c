#pragma once
// One row of the console's completion list: a label on a background that
// is lighter while the row is selected. All rows share two bitmaps.
#include <cstdint>
#include <string>

#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/text/TextField.h"

namespace brindlekit {

class CompletionListEntry : public display::Sprite {
 public:
  static constexpr int32_t WIDTH = 150;
  static constexpr int32_t HEIGHT = 20;
  static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
  static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
  static constexpr int32_t GUTTER = 4;
  static rt::Ref<display::BitmapData> normalBitmapData;
  static rt::Ref<display::BitmapData> highlightBitmapData;

  CompletionListEntry();

  bool selected = false;
  rt::Ref<display::Bitmap> background;
  rt::Ref<display::TextField> label;

  static void initBitmapDatas();
  void setItem(const std::string& text);
  bool set_selected(bool value);
};

}  // namespace brindlekit

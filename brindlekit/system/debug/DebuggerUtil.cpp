/*
 * Sets up single-line, unselectable text fields in the debugger font, either newly made or passed
 * in by the caller.
 */
#include "brindlekit/system/debug/DebuggerUtil.h"

#include "brindlekit/system/BkAssets.h"
#include "display/text/TextFormat.h"

namespace brindlekit {

rt::Ref<display::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
  auto field = rt::make<display::TextField>();
  initTextField(*field, x, y, color, size);
  return field;
}

display::TextField& DebuggerUtil::initTextField(display::TextField& field, double x, double y, uint32_t color,
                                                int32_t size) {
  field.setX(x);
  field.setY(y);
  field.setMultiline(false);
  field.setWordWrap(false);
  field.embedFonts = true;
  field.selectable = false;
  field.setDefaultTextFormat(display::TextFormat(BkAssets::FONT_DEBUGGER, size, color & 0xFFFFFFu));
  // The colour's top byte becomes the field's opacity: 0x80FFFFFF gives white at 128 / 255, about
  // 0.5, while a plain 0xFFFFFF gives 0 and an invisible field.
  field.setAlpha(static_cast<double>(color >> 24) / 255.0);
  field.setAutoSize(display::TextFieldAutoSize::Left);
  return field;
}

}  // namespace brindlekit

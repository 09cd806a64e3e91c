/*
 * Applies the font first, since that also sets colour, border and alignment, which the label's own
 * fields then override.
 */
#include "brindlekit/addons/ui/ButtonLabelStyle.h"

#include "brindlekit/text/BkText.h"

namespace brindlekit {

void ButtonLabelStyle::apply(BkText& text) const {
  if (font) font->applyBk(text);
  if (border) border->apply(text);
  if (color) text.set_color(*color);
  if (align) text.set_alignment(*align);
}

}  // namespace brindlekit

/*
 * Tints the box, then hands its button's label to the inherited apply; without a button or label
 * only the tint happens.
 */
#include "brindlekit/addons/ui/CheckStyle.h"

#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIText.h"

namespace brindlekit {

void CheckStyle::applyToCheck(BkUICheckBox& check) const {
  if (checkColor) check.set_color(*checkColor);
  if (check.button && check.button->getLabel()) apply(*check.button->getLabel());
}

}  // namespace brindlekit

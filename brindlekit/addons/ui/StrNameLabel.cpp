/*
 * Builds the debug text of one entry by handing its two strings, name first, to the shared
 * formatter.
 */
#include "brindlekit/addons/ui/StrNameLabel.h"

#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"

namespace brindlekit {

std::string StrNameLabel::toString() const {
  return BkStringUtil::getDebugString(
      {LabelValuePair::weak("name", rt::Dynamic(name)), LabelValuePair::weak("label", rt::Dynamic(label))});
}

}  // namespace brindlekit

/*
 * Turns a tracker profile into debug text, giving its variable names and extension classes as
 * labelled values and leaving objectClass out.
 */
#include "brindlekit/system/debug/watch/TrackerProfile.h"

#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"
#include "runtime/Convert.h"

namespace brindlekit {

std::string TrackerProfile::toString() const {
  rt::Dynamic extensionList;
  // Without a list the value stays null; an empty list is still passed on as a list.
  if (extensions) {
    std::vector<rt::Dynamic> classes;
    for (const rt::ClassInfo* info : *extensions) classes.emplace_back(info);
    extensionList = rt::toDynamic(classes);
  }
  return BkStringUtil::getDebugString({LabelValuePair::weak("variables", variables ? rt::toDynamic(*variables) : rt::Dynamic()),
                                       LabelValuePair::weak("extensions", extensionList)});
}

}  // namespace brindlekit

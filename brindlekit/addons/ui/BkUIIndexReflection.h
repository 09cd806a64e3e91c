#pragma once
// The container's own state reached by name: its indexes of assets, groups,
// tags, definitions, variables and modes, its links to owner, outer
// container and localisation provider, the input delay, the clean-up lists,
// and the helpers of positions, formulas and button labels. Links the
// container does not own read by name but are not written that way: a value
// written by name could be freed while the container still points at it.
#include "runtime/ClassBuilder.h"

namespace brindlekit {

class BkUI;
class BkUIGroup;

class BkUIIndexReflection {
 public:
  BkUIIndexReflection() = delete;
  static void registerMembers(rt::ClassBuilder<BkUI, BkUIGroup>& builder);
};

}  // namespace brindlekit

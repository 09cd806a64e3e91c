#pragma once
// The container's layout operations reached by name (mods and scripts):
// loading, definitions and modes, the value language, the attribute
// readers, the widget loaders, tooltips, scale rules and the registry. XML
// elements travel as their text in both directions.
#include "runtime/ClassBuilder.h"

namespace brindlekit {

class BkUI;
class BkUIGroup;

class BkUILayoutReflection {
 public:
  BkUILayoutReflection() = delete;
  // Adds the members to the container's class while it is registered.
  static void registerMembers(rt::ClassBuilder<BkUI, BkUIGroup>& builder);
};

}  // namespace brindlekit

#pragma once
// One read-only property per key name for a single input state, so game code
// reads `keys->justPressed->get_ENTER()`.
#include "brindlekit/input/BkBaseKeyList.h"
#include "brindlekit/input/keyboard/BkKey.h"

namespace brindlekit {

class BkKeyList : public BkBaseKeyList {
 public:
  using BkBaseKeyList::BkBaseKeyList;

#define BK_KEY_GETTER(NAME, CODE) \
  bool get_##NAME() const { return check(BkKey::NAME); }
  BK_KEY_TABLE(BK_KEY_GETTER)
#undef BK_KEY_GETTER
};

}  // namespace brindlekit

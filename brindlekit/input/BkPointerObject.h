#pragma once
// A pointer of its own, neither mouse nor touch, as the debugger's tools make
// one: the pointer with an object base, so it can be held and made by name.
#include "brindlekit/input/BkPointer.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkPointerObject : public rt::Object, public BkPointer {};

}  // namespace brindlekit

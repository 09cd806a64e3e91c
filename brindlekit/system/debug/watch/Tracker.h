#pragma once
// The window that would follow one object's fields; a watch window as yet.
#include "brindlekit/system/debug/watch/Watch.h"

namespace brindlekit {

class Tracker : public Watch {
 public:
  using Watch::Watch;
};

}  // namespace brindlekit

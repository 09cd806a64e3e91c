#pragma once
// A widget with a text label that can be read and replaced.
#include "runtime/Object.h"

namespace brindlekit {

class BkUIText;

class ILabeled {
 public:
  virtual ~ILabeled() = default;
  virtual rt::Ref<BkUIText> getLabel() = 0;
  virtual rt::Ref<BkUIText> setLabel(const rt::Ref<BkUIText>& label) = 0;
};

}  // namespace brindlekit

#pragma once
// A widget that sends a list of parameters with every event it reports.
#include "runtime/DynamicArray.h"
#include "runtime/Object.h"

namespace brindlekit {

// The parameter list of a widget: an array of any values, or null.
using BkUIParams = rt::Ref<rt::DynamicArray>;

class IHasParams {
 public:
  virtual ~IHasParams() = default;
  virtual BkUIParams set_params(const BkUIParams& params) = 0;
};

}  // namespace brindlekit

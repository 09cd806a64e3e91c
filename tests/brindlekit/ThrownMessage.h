#pragma once
// For tests of refused input: the message of the rt::Error an action throws.
#include <functional>
#include <string>

#include "runtime/Error.h"

namespace brindlekit::testing {

// The message `action` throws, or "(nothing thrown)".
inline std::string thrownBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const rt::Error& e) {
    return e.message();
  }
  return "(nothing thrown)";
}

}  // namespace brindlekit::testing

#pragma once
// A value of the wrong kind given where a typed field, accessor or parameter
// expects another (a text written into a number, a number into a Bool). The
// by-name layer catches it to add the member's name to the message.
#include <string>

#include "runtime/Error.h"

namespace rt {

class ConversionError : public Error {
 public:
  ConversionError(const Dynamic& value, std::string_view expected,
                  std::source_location where = std::source_location::current());
};

}  // namespace rt

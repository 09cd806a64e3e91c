#pragma once
// An error meant for the person running the program (no display, a missing
// or unreadable file they can fix): its message is a whole sentence that the
// uncaught-error handler prints as it stands, without the source position a
// programmer's error carries.
#include <source_location>
#include <string>

#include "runtime/Error.h"

namespace rt {

class UserError : public Error {
 public:
  explicit UserError(std::string message, std::source_location where = std::source_location::current())
      : Error(std::move(message), where) {}
};

}  // namespace rt

#pragma once
// An object with a text form of its own: printed as a value (a trace, a
// string built from it) it shows that text rather than its class's name.
#include <string>

namespace rt {

class Described {
 public:
  virtual ~Described() = default;
  virtual std::string describe() const = 0;
};

}  // namespace rt

#pragma once
// The console's interpreter over the engine's reflection: a field read runs
// the property's getter, a field write its setter; either on null is an
// invalid access.
#include <string>
#include <vector>

#include "brindlekit/system/debug/console/ConsoleInterpreter.h"

namespace brindlekit {

class Interp : public ConsoleInterpreter {
 public:
  // The names of the locals, then of the variables.
  std::vector<std::string> getGlobals() const;
  // Every element an iterator (anything with hasNext and next) yields.
  std::vector<rt::Dynamic> toArray(const rt::Dynamic& iterator);
  rt::Dynamic get(const rt::Dynamic& object, const std::string& field) override;
  rt::Dynamic set(const rt::Dynamic& object, const std::string& field, const rt::Dynamic& value) override;
};

}  // namespace brindlekit

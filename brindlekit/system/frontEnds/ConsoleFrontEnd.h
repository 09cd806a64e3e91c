#pragma once
// The command console's front door. The console itself is not part of this
// build: registering names with it does nothing, and nothing reads the two
// options.
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class ConsoleFrontEnd : public rt::Object {
 public:
  bool autoPause = true;
  bool stepAfterCommand = true;

  void registerFunction(const std::string&, const rt::Dynamic&) {}
  void registerObject(const std::string&, const rt::Dynamic&) {}
  void registerClass(const rt::Dynamic&) {}
  void registerEnum(const rt::Dynamic&) {}
};

}  // namespace brindlekit

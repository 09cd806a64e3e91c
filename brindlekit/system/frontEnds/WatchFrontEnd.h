#pragma once
// The watch list's front door. The watch window is not part of this build:
// adding and removing entries does nothing.
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class WatchFrontEnd : public rt::Object {
 public:
  void add(const rt::Dynamic&, const std::string&, const std::string& = "") {}
  void remove(const rt::Dynamic&, const std::string&) {}
  void addQuick(const std::string&, const rt::Dynamic&) {}
  void removeQuick(const std::string&) {}
  void addExpression(const std::string&, const std::string& = "") {}
  void removeExpression(const std::string&) {}
  void addMouse() {}
  void removeMouse() {}
};

}  // namespace brindlekit

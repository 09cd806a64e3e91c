#include "brindlekit/system/frontEnds/ShortClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace brindlekit {

std::string ShortClassName::of(const rt::Object& object) {
  // The exact dynamic type, so two different classes never share a name just
  // because neither is registered for reflection.
  const char* mangled = typeid(object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t templateStart = name.find('<');
  const size_t separator = name.rfind("::", templateStart);
  return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace brindlekit

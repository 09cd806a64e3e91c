/*
 * Supplies the field hooks that Lua handles call, by passing them to reflection, and lists the
 * known names and the elements of an iterator for other code.
 */
#include "brindlekit/system/debug/console/Interp.h"

#include "runtime/Reflect.h"

namespace brindlekit {

std::vector<std::string> Interp::getGlobals() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : locals) names.push_back(name);
  // A name present in both maps is listed twice.
  for (const auto& [name, value] : variables) names.push_back(name);
  return names;
}

std::vector<rt::Dynamic> Interp::toArray(const rt::Dynamic& iterator) {
  std::vector<rt::Dynamic> elements;
  while (rt::Reflect::callMethod(iterator, "hasNext", {}) == rt::Dynamic(true)) {
    elements.push_back(rt::Reflect::callMethod(iterator, "next", {}));
  }
  return elements;
}

rt::Dynamic Interp::get(const rt::Dynamic& object, const std::string& field) {
  // invalidAccess throws, so reflection is not reached with a null object.
  if (object.isNull()) invalidAccess(field);
  return rt::Reflect::getProperty(object, field);
}

rt::Dynamic Interp::set(const rt::Dynamic& object, const std::string& field, const rt::Dynamic& value) {
  if (object.isNull()) invalidAccess(field);
  rt::Reflect::setProperty(object, field, value);
  // The value returned is the one passed in, even if the setter stored something else.
  return value;
}

}  // namespace brindlekit

/*
 * Resolves names on dynamic values for the tweens. A dotted path is split at its dots: the leading
 * components are read and must yield objects, while the last stays a name, to be read or resolved
 * into an accessor later. A path or container that cannot be used gives nullopt, so the caller
 * decides whether that is an error.
 */
#include "brindlekit/tweens/TweenTargets.h"

#include "runtime/Reflect.h"

namespace brindlekit {

bool TweenTargets::isObject(const rt::Dynamic& value) {
  switch (value.kind()) {
    case rt::Dynamic::Kind::String:
    case rt::Dynamic::Kind::Array:
    case rt::Dynamic::Kind::Object:
    case rt::Dynamic::Kind::Map:
    case rt::Dynamic::Kind::Instance:
    case rt::Dynamic::Kind::Class:
      return true;
    default:
      return false;
  }
}

// Strings and classes pass isObject but have no identity here, so they give null.
const rt::Object* TweenTargets::identity(const rt::Dynamic& value) {
  switch (value.kind()) {
    case rt::Dynamic::Kind::Array: return value.asArray().get();
    case rt::Dynamic::Kind::Object: return value.asObject().get();
    case rt::Dynamic::Kind::Map: return value.asMap().get();
    case rt::Dynamic::Kind::Instance: return value.asInstance().get();
    default: return nullptr;
  }
}

rt::Dynamic TweenTargets::read(const rt::Dynamic& target, std::string_view name) {
  if (target.isMap()) return target.asMap()->get(name);
  if (target.isObject() || target.isInstance() || target.isClass()) {
    return rt::Reflect::getProperty(target, name);
  }
  // Strings and arrays end up here, so a path that goes on through a member of one fails.
  return {};
}

std::optional<rt::PropertyAccessor> TweenTargets::resolveFloat(const rt::Dynamic& target,
                                                               std::string_view name) {
  return rt::PropertyAccessor::tryResolve(target, name);
}

std::optional<TweenTargets::FieldTarget> TweenTargets::resolvePath(const rt::Dynamic& object,
                                                                   std::string_view path) {
  rt::Dynamic target = object;
  size_t begin = 0;
  // For "scale.x" the loop reads scale and leaves begin at 6, so the field is x.
  for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', begin)) {
    target = read(target, path.substr(begin, dot - begin));
    if (!isObject(target)) return std::nullopt;
    begin = dot + 1;
  }
  // Needed for a path without dots, where the loop has checked nothing.
  if (!isObject(target)) return std::nullopt;
  return FieldTarget{target, std::string(path.substr(begin))};
}

std::optional<std::vector<std::string>> TweenTargets::fieldNames(const rt::Dynamic& container) {
  std::vector<std::string> names;
  if (container.isObject()) {
    for (const auto& field : container.asObject()->fields()) names.push_back(field.first);
  } else if (container.isMap()) {
    for (const auto& entry : container.asMap()->entries) names.push_back(entry.first);
  } else {
    return std::nullopt;
  }
  return names;
}

}  // namespace brindlekit

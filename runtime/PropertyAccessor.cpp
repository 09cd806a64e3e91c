/*
 * Resolves a property name into an accessor that works in doubles: a class instance needs a Member
 * with both numeric thunks, while an anonymous object keeps just its name, and readAnonymous and
 * writeAnonymous look the field up on each use.
 */
#include "runtime/PropertyAccessor.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace rt {

std::optional<PropertyAccessor> PropertyAccessor::tryResolve(const Dynamic& target, std::string_view name) {
  PropertyAccessor accessor;
  accessor.name_ = std::string(name);
  if (target.isObject()) {
    if (!target.asObject()->has(name)) return std::nullopt;
    accessor.object_ = target.asObject();
    return accessor;
  }
  if (!target.isInstance()) return std::nullopt;
  const Member* member = Reflect::findMember(*target.asInstance(), name);
  if (!member || !member->getFloat || !member->setFloat) return std::nullopt;
  accessor.object_ = target.asInstance();
  accessor.member_ = member;
  return accessor;
}

PropertyAccessor PropertyAccessor::resolve(const Dynamic& target, std::string_view name) {
  std::optional<PropertyAccessor> accessor = tryResolve(target, name);
  if (!accessor) throw Error("No numeric property " + std::string(name) + " on " + target.toString());
  return *accessor;
}

double PropertyAccessor::readAnonymous() const {
  // The cast relies on tryResolve leaving member_ null only for targets that passed isObject().
  return static_cast<const AnonObject&>(*object_).get(name_).toFloat();
}

void PropertyAccessor::writeAnonymous(double value) const {
  static_cast<AnonObject&>(*object_).set(name_, Dynamic(value));
}

}  // namespace rt

/*
 * Owns the entries for classes and enumerations and finds them by name or by C++ type. byName_ and
 * enums_ hold the owning pointers, while the other maps point into them, which works because
 * entries are never removed. Looking up an object tries its exact type first, then the cache, and
 * only then scans the registered classes.
 */
#include "runtime/ClassRegistry.h"

#include "runtime/Described.h"
#include "runtime/Error.h"

namespace rt {

namespace {

// An object that describes itself wins over its registered class name.
std::string describeInstance(const Object& object) {
  if (const auto* own = dynamic_cast<const Described*>(&object)) return own->describe();
  const ClassInfo* info = ClassRegistry::instance().classOf(object);
  return info ? info->shortName() : "<object>";
}

std::string describeClass(const ClassInfo* info) { return info ? info->name() : "null"; }

}  // namespace

// Runs on the first call of instance(), which is when Dynamic receives these two functions.
ClassRegistry::ClassRegistry() { Dynamic::setDescribers(describeInstance, describeClass); }

ClassRegistry& ClassRegistry::instance() {
  // Made on first use, so no registration depends on static-initialisation order.
  static ClassRegistry registry;
  return registry;
}

ClassInfo& ClassRegistry::addClass(std::string name, std::type_index type, const ClassInfo* base,
                                   ClassInfo::InstanceTest isInstance) {
  auto named = byName_.find(name);
  auto typed = byType_.find(type);
  // Both lookups must lead to the same entry. A known name with another type, or a known type with
  // another name, falls through to the throws below.
  if (named != byName_.end() && typed != byType_.end() && typed->second == named->second.get()) {
    return *named->second;
  }
  if (named != byName_.end()) throw Error("Class " + name + " is already registered");
  if (typed != byType_.end()) {
    throw Error("Class " + name + " is already registered as " + typed->second->name());
  }
  ancestorCache_.clear();  // a new class may be nearer for some type
  auto info = std::make_unique<ClassInfo>(name, base, isInstance);
  ClassInfo& added = *info;
  // The raw pointer is taken before the next line moves the ownership away. The ClassInfo itself
  // stays put on the heap, so the returned reference outlasts any rehash.
  byType_.emplace(type, info.get());
  byName_.emplace(std::move(name), std::move(info));
  return added;
}

EnumInfo& ClassRegistry::addEnum(std::string name) {
  // A repeated name returns the existing entry, so its values can be added to.
  auto& slot = enums_[name];
  if (!slot) slot = std::make_unique<EnumInfo>(name);
  return *slot;
}

const EnumInfo* ClassRegistry::findEnum(std::type_index type) const {
  auto it = enumsByType_.find(type);
  return it == enumsByType_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::findClass(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::findClass(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* ClassRegistry::findEnum(std::string_view name) const {
  auto it = enums_.find(std::string(name));
  return it == enums_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::classOf(const Object& object) const {
  if (const ClassInfo* exact = findClass(std::type_index(typeid(object)))) return exact;
  // An unregistered subclass (e.g. a game class nobody addresses by name)
  // reports its nearest registered ancestor.
  std::type_index type(typeid(object));
  auto cached = ancestorCache_.find(type);
  if (cached != ancestorCache_.end()) return cached->second;
  const ClassInfo* best = nullptr;
  for (const auto& [name, info] : byName_) {
    // The greatest depth wins: if an object passes the tests of a root class (depth 0) and its
    // subclass (depth 1), the subclass is chosen.
    if (info->isInstance(object) && (!best || info->depth() > best->depth())) best = info.get();
  }
  // A null result is cached as well, so a type without a registered ancestor is not scanned for
  // again until addClass clears the cache.
  ancestorCache_.emplace(type, best);
  return best;
}

}  // namespace rt

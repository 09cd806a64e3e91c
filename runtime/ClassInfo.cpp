/*
 * Indexes one class's own members by name and creates its instances through the factory. Instance
 * lookups follow the base_ pointers upwards and stop at the first match, so a subclass's entry
 * hides its base's. Those pointers are not owned, so a base must outlive its subclasses.
 */
#include "runtime/ClassInfo.h"

#include "runtime/Error.h"

namespace rt {

ClassInfo::ClassInfo(std::string name, const ClassInfo* base, InstanceTest isInstance)
    : name_(std::move(name)), base_(base), isInstance_(isInstance) {}

std::string ClassInfo::shortName() const {
  size_t dot = name_.rfind('.');
  return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

// A class counts as extending itself.
bool ClassInfo::extends(const ClassInfo* other) const noexcept {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (c == other) return true;
  }
  return false;
}

// Counts the bases above: 0 for a root class, 1 for its direct subclass.
size_t ClassInfo::depth() const noexcept {
  size_t depth = 0;
  for (const ClassInfo* c = base_; c; c = c->base_) ++depth;
  return depth;
}

const Member* ClassInfo::findMember(std::string_view name) const noexcept {
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->instanceMembers_.find(name);
    if (it != c->instanceMembers_.end()) return it->second;
  }
  return nullptr;
}

const Member* ClassInfo::findStatic(std::string_view name) const noexcept {
  auto it = staticMembers_.find(name);
  return it == staticMembers_.end() ? nullptr : it->second;
}

Ref<Object> ClassInfo::create(Args args) const {
  if (!factory_) throw Error("Class " + name_ + " cannot be created by name");
  return factory_(args);
}

Member& ClassInfo::addMember(Member member) {
  // With two indexes, an instance member and a static may share a name.
  NameIndex& index = member.isInstanceMember() ? instanceMembers_ : staticMembers_;
  auto it = index.find(member.name);
  if (it != index.end()) {
    *it->second = std::move(member);
    return *it->second;
  }
  // The argument is moved from here, so the index key below comes from the stored entry.
  Member& added = members_.emplace_back(std::move(member));
  index.emplace(added.name, &added);
  return added;
}

}  // namespace rt

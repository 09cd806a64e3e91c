#pragma once
// What the registry knows about one class: its registered name, its base, its
// members (own ones; lookups walk up the bases), how to create one from an
// argument list and how to test an object for being one.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/Member.h"

namespace rt {

class ClassInfo {
 public:
  using Factory = std::function<Ref<Object>(Args)>;
  using InstanceTest = bool (*)(const Object&);

  ClassInfo(std::string name, const ClassInfo* base, InstanceTest isInstance);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  // The full registered name, e.g. "brindlekit.BkBasic".
  const std::string& name() const noexcept { return name_; }
  // The name after the last '.', e.g. "BkBasic".
  std::string shortName() const;
  const ClassInfo* base() const noexcept { return base_; }
  bool extends(const ClassInfo* other) const noexcept;
  size_t depth() const noexcept;

  // This class's member, else the nearest base's; null when none has it.
  const Member* findMember(std::string_view name) const noexcept;
  // Statics are not inherited by name.
  const Member* findStatic(std::string_view name) const noexcept;
  // Own members in registration order.
  const std::deque<Member>& members() const noexcept { return members_; }

  bool isInstance(const Object& object) const noexcept { return isInstance_(object); }
  bool canCreate() const noexcept { return static_cast<bool>(factory_); }
  // Throws when the class has no factory.
  Ref<Object> create(Args args) const;

  // Registration (ClassBuilder): a member registered again under the same
  // name replaces the earlier one, so a subclass may re-register an override.
  Member& addMember(Member member);
  void setFactory(Factory factory) { factory_ = std::move(factory); }

 private:
  std::string name_;
  const ClassInfo* base_;
  InstanceTest isInstance_;
  Factory factory_;
  // A deque keeps member addresses stable: a bound method's identity is the
  // address of its entry.
  std::deque<Member> members_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>()(name); }
  };
  using NameIndex = std::unordered_map<std::string, Member*, NameHash, std::equal_to<>>;
  NameIndex instanceMembers_;
  NameIndex staticMembers_;
};

}  // namespace rt

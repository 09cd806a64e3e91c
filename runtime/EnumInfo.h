#pragma once
// An enumeration that can be created by name: each constructor has a name and
// a number of arguments. Values without arguments are usually plain C++ enum
// values stored as Int; constructors with arguments build whatever value the
// enumeration uses (an object, a string...).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

class EnumInfo {
 public:
  using Make = std::function<Dynamic(Args)>;

  explicit EnumInfo(std::string name) : name_(std::move(name)) {}

  const std::string& name() const noexcept { return name_; }

  // A value without arguments.
  EnumInfo& value(std::string constructor, Dynamic value);
  // A constructor taking `argCount` arguments.
  EnumInfo& constructor(std::string constructor, int argCount, Make make);

  // Throws "Invalid enum constructor for <constructor>" for an unknown name and
  // "Invalid enum arg count for <constructor>: expected <n>, got <m>" for a
  // wrong number of arguments.
  Dynamic create(std::string_view constructor, Args args) const;

  // Whether one of the constructors without arguments gives `value`.
  bool hasValue(const Dynamic& value) const;

  // The constructor names in declaration order.
  std::vector<std::string> constructorNames() const;

 private:
  struct Constructor {
    std::string name;
    int argCount;
    Make make;
  };

  std::string name_;
  std::vector<Constructor> constructors_;
};

}  // namespace rt

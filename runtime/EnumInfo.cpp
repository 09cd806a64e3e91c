/*
 * Keeps an enumeration as an ordered list of named constructors, searched from the front to create
 * or recognise values. A plain value is stored as a constructor without arguments that returns a
 * copy of it, so both forms share one registration path and one lookup.
 */
#include "runtime/EnumInfo.h"

#include "runtime/Error.h"

namespace rt {

EnumInfo& EnumInfo::value(std::string constructor, Dynamic value) {
  return this->constructor(std::move(constructor), 0, [value](Args) { return value; });
}

EnumInfo& EnumInfo::constructor(std::string constructor, int argCount, Make make) {
  // Registering again (an init function run twice) replaces, never duplicates.
  for (Constructor& existing : constructors_) {
    if (existing.name == constructor) {
      // Overwritten in place, so the name keeps its position in constructorNames.
      existing = {std::move(constructor), argCount, std::move(make)};
      return *this;
    }
  }
  constructors_.push_back({std::move(constructor), argCount, std::move(make)});
  return *this;
}

Dynamic EnumInfo::create(std::string_view constructor, Args args) const {
  for (const Constructor& c : constructors_) {
    if (c.name != constructor) continue;
    if (static_cast<size_t>(c.argCount) != args.size()) {
      throw Error("Invalid enum arg count for " + c.name + ": expected " + std::to_string(c.argCount) +
                  ", got " + std::to_string(args.size()));
    }
    return c.make(args);
  }
  throw Error("Invalid enum constructor for " + std::string(constructor));
}

bool EnumInfo::hasValue(const Dynamic& value) const {
  for (const Constructor& c : constructors_) {
    // Constructors with arguments are skipped, as there is nothing to build them from. Dynamic
    // equality applies, so Float 2.0 matches a value registered as Int 2.
    if (c.argCount == 0 && c.make({}) == value) return true;
  }
  return false;
}

std::vector<std::string> EnumInfo::constructorNames() const {
  std::vector<std::string> names;
  for (const Constructor& c : constructors_) names.push_back(c.name);
  return names;
}

}  // namespace rt

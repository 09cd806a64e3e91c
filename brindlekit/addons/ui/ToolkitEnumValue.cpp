/*
 * Ties enumeration values that scripts see by name to the class registry and converts between them
 * and plain indices. registerValues has to run first for an enumeration, since of and indexOf look
 * its path up and throw when it is absent. After that, of leads from an index to the registered
 * value and indexOf leads back, both counting in the order of the registered names.
 */
#include "brindlekit/addons/ui/ToolkitEnumValue.h"

#include <cmath>

#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

std::string shortNameOf(std::string_view enumPath) {
  const size_t dot = enumPath.rfind('.');
  return std::string(dot == std::string_view::npos ? enumPath : enumPath.substr(dot + 1));
}

const rt::EnumInfo& enumInfo(std::string_view enumPath) {
  const rt::EnumInfo* info = rt::ClassRegistry::instance().findEnum(enumPath);
  if (!info) throw rt::Error("Enumeration " + std::string(enumPath) + " is not registered");
  return *info;
}

}  // namespace

ToolkitEnumValue::ToolkitEnumValue(std::string enumPath, std::string constructor, int32_t index,
                                   std::vector<rt::Dynamic> args)
    : enumPath_(std::move(enumPath)), constructor_(std::move(constructor)), index_(index), args_(std::move(args)) {}

std::string ToolkitEnumValue::describe() const {
  std::string text = shortNameOf(enumPath_) + "." + constructor_;
  if (args_.empty()) return text;
  text += "(";
  for (size_t i = 0; i < args_.size(); ++i) {
    if (i > 0) text += ",";
    text += args_[i].toString();
  }
  text += ")";
  return text;
}

void ToolkitEnumValue::registerValues(std::string_view enumPath, std::initializer_list<const char*> names) {
  auto& registry = rt::ClassRegistry::instance();
  // A second registration of the same path changes nothing, so values already handed out stay the
  // ones the registry returns.
  if (registry.findEnum(enumPath)) return;
  rt::EnumInfo& info = registry.addEnum(std::string(enumPath));
  int32_t index = 0;
  for (const char* name : names) {
    info.value(name, rt::Dynamic(rt::make<ToolkitEnumValue>(std::string(enumPath), name, index++)));
  }
}

rt::Dynamic ToolkitEnumValue::of(std::string_view enumPath, int32_t index) {
  const rt::EnumInfo& info = enumInfo(enumPath);
  const std::vector<std::string> names = info.constructorNames();
  if (index < 0 || static_cast<size_t>(index) >= names.size()) {
    throw rt::Error(shortNameOf(enumPath) + " has no value " + std::to_string(index));
  }
  return info.create(names[static_cast<size_t>(index)], {});
}

int32_t ToolkitEnumValue::indexOf(const rt::Dynamic& value, std::string_view enumPath) {
  // Taking the count first makes an unregistered enumeration throw before the value is looked at.
  const size_t count = enumInfo(enumPath).constructorNames().size();
  if (value.isInstance()) {
    auto* own = dynamic_cast<const ToolkitEnumValue*>(value.asInstance().get());
    // Full paths are compared, so a value of another enumeration with the same short name is
    // refused.
    if (own && own->enumPath_ == enumPath) return own->index_;
  } else if (value.isNumber()) {
    const double number = value.toFloat();
    // NaN fails these comparisons, and the range is tested before the cast. With 4 values, 2.0
    // gives 2, while 2.5 and 4 throw.
    if (number >= 0 && number < static_cast<double>(count) && std::floor(number) == number) {
      return static_cast<int32_t>(number);
    }
  }
  throw rt::Error(value.toString() + " is not a value of " + shortNameOf(enumPath));
}

}  // namespace brindlekit

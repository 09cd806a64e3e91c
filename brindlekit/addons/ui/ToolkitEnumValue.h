#pragma once
// A value of one of the toolkit's enumerations as scripts and layouts see it
// by name: it prints in its enumeration's form ("Rounding.Floor",
// "GamepadAutoConnectPreference.GamepadID(2)") and carries the value's
// index, which the toolkit's readers turn back into the C++ enumeration.
// Values without arguments exist once each, so they compare equal however
// they were reached (made by name or read from a widget).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Described.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class ToolkitEnumValue : public rt::Object, public rt::Described {
 public:
  ToolkitEnumValue(std::string enumPath, std::string constructor, int32_t index, std::vector<rt::Dynamic> args = {});

  const std::string& enumPath() const { return enumPath_; }
  int32_t index() const { return index_; }
  const std::vector<rt::Dynamic>& args() const { return args_; }
  std::string describe() const override;

  // Registers an enumeration whose values take no arguments, in index order.
  static void registerValues(std::string_view enumPath, std::initializer_list<const char*> names);
  // The value at `index` of a registered enumeration.
  static rt::Dynamic of(std::string_view enumPath, int32_t index);
  // The index of a value given by name: a value of this enumeration, or its
  // index as a number within the enumeration's values; anything else is a
  // clear error naming the enumeration.
  static int32_t indexOf(const rt::Dynamic& value, std::string_view enumPath);

 private:
  std::string enumPath_;
  std::string constructor_;
  int32_t index_;
  std::vector<rt::Dynamic> args_;
};

}  // namespace brindlekit

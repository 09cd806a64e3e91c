#pragma once
// Registration of the toolkit's text looks for access by name: the platform
// text format, font and border definitions and the font-name table. Tooltip
// styles hold these records and complete, copy and apply them by name.
namespace brindlekit {

class BkUIStyleReflection {
 public:
  BkUIStyleReflection() = delete;
  static void registerClasses();
};

}  // namespace brindlekit

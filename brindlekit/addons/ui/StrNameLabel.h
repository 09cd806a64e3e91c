#pragma once
// One entry of a drop-down list: the id sent with the choice and the text
// shown for it. Neither is ever null: a missing one is the empty string.
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class StrNameLabel : public rt::Object {
 public:
  explicit StrNameLabel(std::optional<std::string> name = std::string(),
                        std::optional<std::string> label = std::string())
      : name(name.value_or(std::string())), label(label.value_or(std::string())) {}

  rt::Ref<StrNameLabel> copy() const { return rt::make<StrNameLabel>(name, label); }
  std::string toString() const;
  static int32_t sortByName(const StrNameLabel& a, const StrNameLabel& b) { return order(a.name, b.name); }
  static int32_t sortByLabel(const StrNameLabel& a, const StrNameLabel& b) { return order(a.label, b.label); }

  std::string name;
  std::string label;

 private:
  static int32_t order(const std::string& a, const std::string& b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

}  // namespace brindlekit

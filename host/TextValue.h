#pragma once
// Strict parsing of command-line style values ("true", "1", "720", "59.94").
// A value parses only when the whole text is consumed.
#include <optional>
#include <string>

namespace host {

class TextValue {
 public:
  static std::optional<bool> toBool(const std::string& text);
  static std::optional<int> toInt(const std::string& text);
  static std::optional<double> toDouble(const std::string& text);

  // Stores a parsed value in `field`; false, and `field` unchanged, when the
  // text did not parse. `field` may itself be optional.
  template <class Field, class T>
  static bool assign(Field& field, const std::optional<T>& parsed) {
    if (!parsed) return false;
    field = *parsed;
    return true;
  }
};

}  // namespace host

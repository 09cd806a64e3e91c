#pragma once
// How chart fields of any JSON kind become the types the game reads. A chart
// is not checked against a schema: each field is converted where it is read,
// and a value of a kind that cannot hold the field's type counts as absent.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"

namespace beatwick {

class ChartField {
 public:
  // Numbers as they are (Int or Float); anything else gives the fallback.
  static double toFloat(const rt::Dynamic& value, double fallback);
  static std::optional<double> toOptionalFloat(const rt::Dynamic& value);
  // Numbers truncated toward zero; anything else gives the fallback.
  static int32_t toInt(const rt::Dynamic& value, int32_t fallback);
  // Bools as they are, numbers true when not 0; anything else gives the fallback.
  static bool toBool(const rt::Dynamic& value, bool fallback);
  // Strings as they are, numbers and bools in their text form; null is absent.
  static std::optional<std::string> toText(const rt::Dynamic& value);
};

}  // namespace beatwick

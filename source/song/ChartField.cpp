/*
 * Tests the kind of a value before converting it, so a field of the wrong kind ends as the
 * fallback or as no value.
 */
#include "source/song/ChartField.h"

namespace beatwick {

double ChartField::toFloat(const rt::Dynamic& value, double fallback) {
  return value.isNumber() ? value.toFloat() : fallback;
}

std::optional<double> ChartField::toOptionalFloat(const rt::Dynamic& value) {
  if (!value.isNumber()) return std::nullopt;
  return value.toFloat();
}

int32_t ChartField::toInt(const rt::Dynamic& value, int32_t fallback) {
  return value.isNumber() ? value.toInt() : fallback;
}

bool ChartField::toBool(const rt::Dynamic& value, bool fallback) {
  if (value.isBool()) return value.asBool();
  // Compared as a float: 0.5 is true, where truncating it first would give 0.
  if (value.isNumber()) return value.toFloat() != 0;
  return fallback;
}

std::optional<std::string> ChartField::toText(const rt::Dynamic& value) {
  if (value.isString()) return value.asString();
  if (value.isNumber() || value.isBool()) return value.toString();
  return std::nullopt;
}

}  // namespace beatwick

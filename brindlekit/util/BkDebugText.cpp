/*
 * Collects the pairs in body_ in the order they are added, and text() wraps a copy, so adding can
 * go on afterwards.
 */
#include "brindlekit/util/BkDebugText.h"

#include <cstdio>

#include "brindlekit/math/BkMath.h"

namespace brindlekit {

int32_t BkDebugText::precision = 3;

void BkDebugText::separate() {
  if (!body_.empty()) body_ += " | ";
}

BkDebugText& BkDebugText::add(std::string_view label, double value) {
  char number[64];
  // The %g format drops trailing zeros, so 2.5 prints as 2.5, not 2.500.
  std::snprintf(number, sizeof number, "%.15g", BkMath::roundDecimal(value, precision));
  return add(label, std::string_view(number));
}

BkDebugText& BkDebugText::add(std::string_view label, std::string_view value) {
  separate();
  body_.append(label).append(": ").append(value);
  return *this;
}

std::string BkDebugText::text() const { return "(" + body_ + ")"; }

}  // namespace brindlekit

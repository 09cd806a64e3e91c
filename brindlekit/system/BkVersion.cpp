/*
 * Builds the version text; a revision shorter than seven characters is shown whole, as substr
 * stops at its end.
 */
#include "brindlekit/system/BkVersion.h"

namespace brindlekit {

std::string BkVersion::sha;

std::string BkVersion::toString() const {
  std::string text = "Brindlekit " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!sha.empty()) text += std::string("@") + sha.substr(0, 7);
  return text;
}

}  // namespace brindlekit

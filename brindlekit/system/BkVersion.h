#pragma once
// The engine's version record: major.minor.patch, and a source revision that
// is shown (its first seven characters) only when it is set.
#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

class BkVersion : public rt::Object {
 public:
  int32_t major;
  int32_t minor;
  int32_t patch;
  // The source revision; empty, and nothing in the engine changes it.
  static std::string sha;

  BkVersion(int32_t major, int32_t minor, int32_t patch) : major(major), minor(minor), patch(patch) {}
  // "Brindlekit 4.9.0", with "@" and the revision's first seven characters
  // when one is set.
  std::string toString() const;
};

}  // namespace brindlekit

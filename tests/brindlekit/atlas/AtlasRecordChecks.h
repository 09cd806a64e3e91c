#pragma once
// What the atlas reader tests compare: a record's region and picture as plain
// arrays, and the message a read of bad text fails with.
#include <array>
#include <string>

#include "brindlekit/ThrownMessage.h"
#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit::atlas_test {

// Where the frame is in the image: x, y, width, height.
inline std::array<double, 4> region(const BkAtlasRecord& r) { return {r.x, r.y, r.width, r.height}; }

// Where the frame sits in its untrimmed picture: offset and picture size.
inline std::array<double, 4> picture(const BkAtlasRecord& r) {
  return {r.offsetX, r.offsetY, r.sourceWidth, r.sourceHeight};
}

// The message `read(text)` throws, or "(nothing thrown)".
template <class Read>
std::string errorOf(Read read, const std::string& text) {
  return testing::thrownBy([&] { read(text); });
}

}  // namespace brindlekit::atlas_test

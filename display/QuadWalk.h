#pragma once
// How both renderers read a drawQuads command: quad q takes rectangle
// indices[q] (or q without indices) and transform q (6 numbers, or 2 for a
// translation, or none), and quads naming no rectangle are skipped, so a
// malformed command never reads past its vectors.
#include <cstddef>
#include <cstdint>

#include "display/GraphicsCommand.h"
#include "display/geom/Matrix.h"

namespace display {

// How many quads the command names (drawable or not): at most this many are drawn.
inline std::size_t quadCount(const GraphicsCommand& cmd) {
  return cmd.ints ? cmd.ints->length() : cmd.floats1->length() / 4;
}

// Calls fn(q, x, y, width, height, matrix) for every drawable quad: the
// rectangle in texture pixels and the quad's matrix followed by `m`.
template <class Fn>
void forEachQuad(const GraphicsCommand& cmd, const Matrix& m, Fn&& fn) {
  const FloatVector& rects = *cmd.floats1;
  const std::size_t rectCount = rects.length() / 4;
  const std::size_t quads = quadCount(cmd);
  const FloatVector* tr = cmd.floats2.get();
  const bool full = tr && tr->length() >= quads * 6;
  const bool translateOnly = !full && tr && tr->length() >= quads * 2;
  for (std::size_t q = 0; q < quads; ++q) {
    const int64_t r = cmd.ints ? (*cmd.ints)[q] : static_cast<int64_t>(q);
    if (r < 0 || static_cast<std::size_t>(r) >= rectCount) continue;
    const std::size_t at = static_cast<std::size_t>(r) * 4;
    Matrix quad;
    if (full) {
      quad.setTo((*tr)[6 * q], (*tr)[6 * q + 1], (*tr)[6 * q + 2], (*tr)[6 * q + 3], (*tr)[6 * q + 4], (*tr)[6 * q + 5]);
    } else if (translateOnly) {
      quad.translate((*tr)[2 * q], (*tr)[2 * q + 1]);
    }
    quad.concat(m);
    fn(q, rects[at], rects[at + 1], rects[at + 2], rects[at + 3], quad);
  }
}

}  // namespace display

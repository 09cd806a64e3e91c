#pragma once

#include "display/geom/Matrix.h"
#include "display/gl/TexelRegions.h"

namespace display {

// How one large upright quad of a texture is drawn to spare fill rate with
// the same picture: the whole quad each time, through up to three scissor
// boxes (window pixels: left, top, width, height), each blended or not.
// Pixels over clear texels are left out (they add nothing under any blend
// mode); pixels over the texture's solid rows are drawn without blending
// (an opaque texel replaces what is below). A texel next to a region is
// filtered together with it, so the visible region grows by one texel and
// the solid rows shrink by one; a region that reaches an edge of the texture
// goes on beyond it, where sampling repeats the edge texels.
struct QuadSplit {
  enum class Kind {
    Whole,    // not worth splitting: drawn as it is
    Nothing,  // only clear texels: not drawn
    Boxes,
  };
  struct Part {
    int box[4];
    bool opaque;
  };

  Kind kind = Kind::Whole;
  int parts = 0;
  Part part[3] = {};

  // Quad texels rx, ry, rw × rh of a width × height texture, drawn through
  // `quad` (upright: no rotation or skew) into `target`. `solidAllowed`: the
  // quad's colour keeps full alpha under the normal blend mode. A split that
  // spares fewer than `worthwhilePixels` is Whole.
  static QuadSplit plan(const TexelRegions& regions, int width, int height, double rx, double ry, double rw,
                        double rh, const Matrix& quad, const int* target, bool solidAllowed, double worthwhilePixels);
};

}  // namespace display

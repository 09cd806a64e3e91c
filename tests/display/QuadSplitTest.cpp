#include <gtest/gtest.h>

#include <array>

#include "display/gl/QuadSplit.h"

namespace {

using display::Matrix;
using display::QuadSplit;
using display::TexelRegions;

// A 16 x 16 texture: rows 0-3 clear, 4-7 translucent, 8-15 solid.
TexelRegions banded() { return TexelRegions{0, 4, 16, 16, 8, 16}; }

TEST(QuadSplitTest, PartsLeaveOutClearTexelsAndDrawSolidRowsOpaque) {
  const int target[4] = {0, 0, 64, 64};
  const TexelRegions clear;  // no texel shows
  const TexelRegions topHalf{0, 0, 16, 8, 0, 0};
  struct Part {
    std::array<int, 4> box;
    bool opaque;
  };
  struct Case {
    const char* what;
    TexelRegions regions;
    double rw, rh;
    Matrix quad;
    bool solidAllowed;
    double worthwhile;
    QuadSplit::Kind kind;
    std::vector<Part> parts;
  };
  const Case cases[] = {
      // Scaled twice at (8, 8): the clear rows with a row of margin are left
      // out, the solid rows but the first (filtered with a translucent one)
      // are opaque, as far as pixel centres go.
      {"clear, translucent and solid rows", banded(), 16, 16, Matrix(2, 0, 0, 2, 8, 8), true, 0,
       QuadSplit::Kind::Boxes, {{{8, 14, 32, 12}, false}, {{8, 26, 32, 14}, true}}},
      {"solid rows at half alpha blend", banded(), 16, 16, Matrix(2, 0, 0, 2, 8, 8), false, 0,
       QuadSplit::Kind::Boxes, {{{8, 14, 32, 26}, false}}},
      {"sparing too little", banded(), 16, 16, Matrix(2, 0, 0, 2, 8, 8), true, 1000, QuadSplit::Kind::Whole, {}},
      {"turned", banded(), 16, 16, Matrix(0, 1, -1, 0, 30, 8), true, 0, QuadSplit::Kind::Whole, {}},
      {"nothing shows", clear, 16, 16, Matrix(1, 0, 0, 1, 0, 0), true, 0, QuadSplit::Kind::Nothing, {}},
      // A frame reaching past the texture's right edge samples the edge
      // column, which shows: the part goes on to the quad's edge.
      {"past the texture's edge", topHalf, 20, 16, Matrix(1, 0, 0, 1, 0, 0), true, 0, QuadSplit::Kind::Boxes,
       {{{0, 0, 20, 9}, false}}},
      {"beyond the target", banded(), 16, 16, Matrix(8, 0, 0, 8, 0, 0), true, 0, QuadSplit::Kind::Boxes,
       {{{0, 24, 64, 40}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuadSplit split = QuadSplit::plan(c.regions, 16, 16, 0, 0, c.rw, c.rh, c.quad, target, c.solidAllowed,
                                            c.worthwhile);
    EXPECT_EQ(split.kind, c.kind);
    ASSERT_EQ(split.parts, static_cast<int>(c.parts.size()));
    for (int i = 0; i < split.parts; ++i) {
      EXPECT_EQ((std::array<int, 4>{split.part[i].box[0], split.part[i].box[1], split.part[i].box[2],
                                    split.part[i].box[3]}),
                c.parts[i].box);
      EXPECT_EQ(split.part[i].opaque, c.parts[i].opaque);
    }
  }
}

}  // namespace

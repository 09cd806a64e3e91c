/*
 * Draws the debugger's small pictures in code and hands them out by index or by resource name. A
 * static table gives each index its class path, its colour and, where the shape is stored
 * directly, its character rows. paint turns an index into a new bitmap from those rows, by
 * rearranging another picture's pixels, or through a small drawing function. load works back from
 * a resource name to an index and passes paint along as the fallback. The table order, the Index
 * values and the DebuggerGraphic aliases share one numbering and must change together.
 */
#include "brindlekit/system/debug/DebuggerImages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "brindlekit/system/BkAssets.h"
#include "host/EmbeddedResources.h"

namespace brindlekit {

namespace {

// A picture as rows of characters: '#' the picture's colour, '+' the same at
// half strength (the soft edge), anything else clear.
struct Glyph {
  const char* classPath;
  // Colour without alpha: the top byte stays zero because fromRows ORs the alpha into it.
  uint32_t rgb;
  // Top row first. Unused slots are null and the first null ends the picture; every row must be as
  // long as the first, whose length sets the width.
  std::array<const char*, 12> rows;
};

constexpr uint32_t kWhite = 0xFFFFFF;

// Mirrored, rotated or generated pictures have no rows of their own.
constexpr std::array<const char*, 12> kNone{};

// Built on the first call, so static initialisers in other files can use it too.
const std::array<Glyph, DebuggerImages::COUNT>& glyphs() {
  static const std::array<Glyph, DebuggerImages::COUNT> table = {{
      {"brindlekit.system.debug.GraphicArrowLeft", kWhite,
       {"...........", "......+#...", ".....+##...", "....+###...", "...+####...", "..+#####...", "...+####...",
        "....+###...", ".....+##...", "......+#...", "..........."}},
      {"brindlekit.system.debug.GraphicArrowRight", kWhite, kNone},
      {"brindlekit.system.debug.GraphicBitmapLog", kWhite,
       {".........+#", "........+#+", ".......+#+.", "......+##..", ".....+##+..", "....###+...", "...####....",
        "..#####....", ".#####+....", ".####+.....", "..++......."}},
      {"brindlekit.system.debug.GraphicCloseButton", kWhite,
       {"#+....+#", "+#+..+#+", ".+#++#+.", "..+##+..", "..+##+..", ".+#++#+.", "+#+..+#+", "#+....+#"}},
      {"brindlekit.system.debug.GraphicConsole", kWhite,
       {"...........", ".+#........", "..##+......", "..+##+.....", "...+##+....", "....+##....", "...+##+....",
        "..+##+.....", "..##+......", ".+#........", "..........."}},
      {"brindlekit.system.debug.GraphicInteractive", kWhite,
       {"........+#+", ".......+###", "........+#+", "......+#...", ".....+#+...", "....+#+....", "...+#+.....",
        "..+#+......", ".+#+.......", "+#+........", "#+........."}},
      {"brindlekit.system.debug.GraphicLog", kWhite,
       {"...........", "#########+.", "...........", "#######+...", "...........", "#########+.", "...........",
        "######+....", "...........", "########+..", "..........."}},
      {"brindlekit.system.debug.GraphicStats", kWhite,
       {"...........", "........##.", "........##.", "........##.", "....##..##.", "....##..##.", "....##..##.",
        "##..##..##.", "##..##..##.", "##..##..##.", "..........."}},
      {"brindlekit.system.debug.GraphicWatch", 0xFFFDFD,
       {"..+###+....", ".+#+.+#+...", "+#.....#+..", "#.......#..", "#.......#..", "+#.....#+..", ".+#+.+#+...",
        "..+###+#...", ".......##..", "........##.", ".........#+"}},
      {"brindlekit.system.debug._BkDebugger.GraphicDrawDebug", kWhite,
       {"...#######.", "..#.....##.", ".#.....#.#.", "#######..#.", "#.....#..#.", "#.....#..#.", "#.....#..#.",
        "#.....#.#..", "#.....##...", "#######....", "..........."}},
      {"brindlekit.system.debug._BkDebugger.GraphicBrindlekit", 0, kNone},
      {"brindlekit.system.debug._Window.GraphicWindowHandle", 0, kNone},
      {"brindlekit.system.debug.stats._Stats.GraphicMaximizeButton", kWhite,
       {"###....###", "##......##", "#.#....#.#", "...#..#...", "..........", "..........", "...#..#...",
        "#.#....#.#", "##......##", "###....###"}},
      {"brindlekit.system.debug.stats._Stats.GraphicMinimizeButton", kWhite,
       {"#........#", ".#.#..#.#.", "..##..##..", ".###..###.", "..........", "..........", ".###..###.",
        "..##..##..", ".#.#..#.#.", "#........#"}},
      {"brindlekit.system.debug.interaction.tools.GraphicCursorCross", kWhite, kNone},
      {"brindlekit.system.debug.interaction.tools._Mover.GraphicMoverTool", kWhite,
       {".....#.....", "....###....", "...#.#.#...", ".....#.....", ".#...#...#.", "###########", ".#...#...#.",
        ".....#.....", "...#.#.#...", "....###....", ".....#....."}},
      {"brindlekit.system.debug.interaction.tools._Eraser.GraphicEraserTool", 0xF4F4F4,
       {"...........", ".....+####.", "....+#..##.", "...+#..#+#.", "..+#..#+.#.", ".+#####..#.", ".#####..#+.",
        ".#####.#+..", ".######+...", "...........", "..........."}},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformTool", kWhite,
       {"###.....###", "###########", "###.....###", ".#.......#.", ".#.......#.", ".#.......#.", ".#.......#.",
        ".#.......#.", "###.....###", "###########", "###.....###"}},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault", kWhite, kNone},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", kWhite,
       {"...####...", ".##+..+##.", ".#......#.", "#........#", "#........#", "#......###", "+#......##",
        ".##+..+###", "...####...", ".........."}},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", kWhite,
       {"..........", "..........", "..+....+..", ".+#....#+.", "##########", ".+#....#+.", "..+....+..",
        "..........", "..........", ".........."}},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", kWhite, kNone},
      {"brindlekit.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY", kWhite,
       {"####......", "##+.......", "#+#.......", "#..#......", "....#.....", ".....#....", "......#..#",
        ".......#+#", ".......+##", "......####"}},
  }};
  return table;
}

// Table positions that paint handles specially or takes as a source. An entry inserted earlier in
// the table shifts them.
enum Index {
  kArrowLeft = 0,
  kArrowRight = 1,
  kBrindlekit = 10,
  kWindowHandle = 11,
  kCursorCross = 14,
  kCursorDefault = 18,
  kScaleX = 20,
  kScaleY = 21,
};

rt::Ref<display::BitmapData> fromRows(const Glyph& glyph) {
  int height = 0;
  while (height < static_cast<int>(glyph.rows.size()) && glyph.rows[static_cast<size_t>(height)]) ++height;
  // Needs a first row, so an entry with kNone must have its own case in paint and never get here.
  const int width = static_cast<int>(std::strlen(glyph.rows[0]));
  // Starts fully clear, so characters other than '#' and '+' need no write.
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = glyph.rows[static_cast<size_t>(y)][x];
      // With the colour 0xFFFDFD, '#' gives 0xFFFFFDFD and '+' gives 0x80FFFDFD, which is alpha
      // 128 of 255.
      if (c == '#') bitmap->setPixel32(x, y, 0xFF000000u | glyph.rgb);
      if (c == '+') bitmap->setPixel32(x, y, 0x80000000u | glyph.rgb);
    }
  }
  return bitmap;
}

// The pixel (x, y) of the result is the pixel `pick(x, y)` of the source.
template <class Pick>
rt::Ref<display::BitmapData> remapped(const display::BitmapData& source, Pick pick) {
  auto bitmap = rt::make<display::BitmapData>(source.width(), source.height(), true, 0u);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      // The result has the source's size, so pick has to map every position in it to one inside
      // the source.
      auto [sx, sy] = pick(x, y);
      bitmap->setPixel32(x, y, source.getPixel32(sx, sy));
    }
  }
  return bitmap;
}

// The odd size of 11 gives the cross an exact middle, pixel (5, 5), where both lines meet.
rt::Ref<display::BitmapData> thinCross() {
  auto bitmap = rt::make<display::BitmapData>(11, 11, true, 0u);
  for (int i = 0; i < 11; ++i) {
    bitmap->setPixel32(i, 5, 0xFFFFFFFFu);
    bitmap->setPixel32(5, i, 0xFFFFFFFFu);
  }
  return bitmap;
}

// The engine logo's five stripes running down to the right, the corners
// softened.
rt::Ref<display::BitmapData> logoStripes() {
  auto bitmap = rt::make<display::BitmapData>(12, 12, true, 0u);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // x + y runs from 0 to 22, which spreads five colours over the diagonals: a sum of 4 gives
      // 20 / 23 = 0, 5 gives 25 / 23 = 1 and 22 gives 110 / 23 = 4.
      const int stripe = std::min(4, (x + y) * 5 / 23);
      const bool corner = (x == 0 || x == 11) && (y == 0 || y == 11);
      bitmap->setPixel32(x, y, (corner ? 0x60000000u : 0xFF000000u) | BkAssets::logoPartColor(stripe));
    }
  }
  return bitmap;
}

// Black and white pixels by turns over the lower right triangle.
rt::Ref<display::BitmapData> windowHandle() {
  auto bitmap = rt::make<display::BitmapData>(10, 10, true, 0u);
  for (int y = 0; y < 10; ++y) {
    // Row 0 fills only x = 9 and row 9 fills all ten pixels. The slanted edge has x + y = 9, an
    // odd sum, so it is white, and the next diagonal is black.
    for (int x = 9 - y; x < 10; ++x) bitmap->setPixel32(x, y, (x + y) % 2 ? 0xA6FFFFFFu : 0xA6000000u);
  }
  return bitmap;
}

}  // namespace

// An index out of range gives an empty path rather than null, so resourceNameOf can pass the
// result on unchecked.
const char* DebuggerImages::classPathOf(int index) {
  return index >= 0 && index < COUNT ? glyphs()[static_cast<size_t>(index)].classPath : "";
}

std::string DebuggerImages::resourceNameOf(int index) { return BkAssets::resourceNameOf("bitmap", classPathOf(index)); }

rt::Ref<display::BitmapData> DebuggerImages::paint(int index) {
  if (index < 0 || index >= COUNT) return nullptr;
  switch (index) {
    case kArrowRight: {
      auto left = fromRows(glyphs()[kArrowLeft]);
      // Mirrors left to right: with a width of 11, column 0 reads column 10 and column 3 reads
      // column 7.
      return remapped(*left, [w = left->width()](int x, int y) { return std::pair(w - 1 - x, y); });
    }
    case kScaleY: {
      auto across = fromRows(glyphs()[kScaleX]);
      // Swapping x and y turns the horizontal arrow upright. This stays inside the source only
      // because that picture is square, 10 by 10.
      return remapped(*across, [](int x, int y) { return std::pair(y, x); });
    }
    case kBrindlekit: return logoStripes();
    case kWindowHandle: return windowHandle();
    case kCursorCross:
    case kCursorDefault: return thinCross();
    default: return fromRows(glyphs()[static_cast<size_t>(index)]);
  }
}

rt::Ref<display::BitmapData> DebuggerImages::load(const std::string& resourceName) {
  // Ends at COUNT when the name belongs to none of the images.
  int index = 0;
  while (index < COUNT && resourceNameOf(index) != resourceName) ++index;
  // A name outside the table is still accepted if a resource is embedded under it, which lets a
  // changed resourceName in DebuggerGraphic point to another picture.
  if (!host::EmbeddedResources::find(resourceName) && index == COUNT) return nullptr;
  // The index is captured by value, so the painter does not depend on this call's locals. For a
  // name outside the table it is COUNT, and paint then returns null.
  return BkAssets::embeddedBitmap(resourceName, true, [index] { return paint(index); });
}

}  // namespace brindlekit

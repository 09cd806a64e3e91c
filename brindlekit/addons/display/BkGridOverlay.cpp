/*
 * Paints two-colour cell grids into bitmaps, either as a new sprite or on top of an existing
 * sprite's pixels. Both sprite operations settle the size first and then have createGrid do the
 * painting; a size that cannot hold a grid ends in null before anything is allocated.
 */
#include "brindlekit/addons/display/BkGridOverlay.h"

#include "brindlekit/BkG.h"
#include "display/BitmapData.h"

namespace brindlekit {

namespace {
// The game's size for -1; false when no grid can be made at that size.
bool resolveSize(int32_t cellWidth, int32_t cellHeight, int32_t& width, int32_t& height) {
  // The -1 sizes are replaced before the checks, so the game's size must also fit at least one
  // whole cell. Passing here also meets createGrid's own preconditions.
  if (width == -1) width = BkG::width;
  if (height == -1) height = BkG::height;
  if (cellWidth <= 0 || cellHeight <= 0) return false;
  return width >= cellWidth && height >= cellHeight;
}
}  // namespace

rt::Ref<display::BitmapData> BkGridOverlay::createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                       int32_t height, bool alternate, uint32_t color1,
                                                       uint32_t color2) {
  if (cellWidth <= 0 || cellHeight <= 0 || width <= 0 || height <= 0) return nullptr;
  auto grid = rt::make<display::BitmapData>(width, height, true, 0u);
  auto other = [&](uint32_t c) { return c == color1 ? color2 : color1; };
  uint32_t lastColor = color1, rowColor = color1;
  // The 64-bit counters keep the last step from overflowing when a size is close to the int32_t
  // limit.
  for (int64_t y = 0; y <= height; y += cellHeight) {
    // With width 100 and cells of 50, x takes 0, 50 and 100, so a row paints A, B, A and leaves B
    // next. A checkerboard keeps that B; stripes switch back to A.
    if (y > 0) {
      // Each row begins with the colour the last one did not (checkerboard)
      // or with the same one (stripes).
      if (alternate == (lastColor == rowColor)) lastColor = other(lastColor);
    }
    for (int64_t x = 0; x <= width; x += cellWidth) {
      if (x == 0) rowColor = lastColor;
      grid->fillRect(display::Rectangle(x, y, cellWidth, cellHeight), lastColor);
      lastColor = other(lastColor);
    }
  }
  return grid;
}

rt::Ref<BkSprite> BkGridOverlay::create(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                        bool alternate, uint32_t color1, uint32_t color2) {
  if (!resolveSize(cellWidth, cellHeight, width, height)) return nullptr;
  auto sprite = rt::make<BkSprite>();
  sprite->set_pixels(createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2));
  sprite->dirty = true;
  return sprite;
}

rt::Ref<BkSprite> BkGridOverlay::overlay(const rt::Ref<BkSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                         int32_t width, int32_t height, bool alternate, uint32_t color1,
                                         uint32_t color2) {
  if (!sprite || !resolveSize(cellWidth, cellHeight, width, height)) return nullptr;
  rt::Ref<display::BitmapData> pixels = sprite->get_pixels();
  if (!pixels) return nullptr;
  rt::Ref<display::BitmapData> grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
  // The grid goes straight into the sprite's bitmap, the final true blending it by alpha. A size
  // of -1 still means the game's size here, not the sprite's.
  pixels->copyPixels(*grid, display::Rectangle(0, 0, width, height), display::Point(0, 0), nullptr, std::nullopt, true);
  sprite->dirty = true;
  return sprite;
}

}  // namespace brindlekit

/*
 * Draws the stock pictures of the UI in code and finds them by asset id. One table maps each id to
 * a painter that returns a new bitmap. Listing the ids reads the table's keys, painting runs the
 * painter directly, and loading passes the painter to BkAssets together with the resource name
 * derived from the id. Button pictures are vertical strips of square frames, so frame i starts at
 * y = i * kFrame.
 */
#include "brindlekit/addons/ui/BkUIImages.h"

#include <cmath>
#include <functional>
#include <map>

#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/system/BkAssets.h"

namespace brindlekit {

namespace {

using Bitmap = rt::Ref<display::BitmapData>;
using Painter = std::function<Bitmap()>;

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kFrame = BkUIAssets::IMG_BUTTON_SIZE;

Bitmap blank(int width, int height) { return rt::make<display::BitmapData>(width, height, true, kClear); }

void fill(display::BitmapData& b, int x, int y, int w, int h, uint32_t argb) {
  b.fillRect(display::Rectangle(x, y, w, h), argb);
}

// A bevelled panel: outline, a light edge top and left, a dark edge bottom
// and right, the fill inside; corners cut by `round` pixels.
void panel(display::BitmapData& b, int x, int y, int w, int h, uint32_t outline, uint32_t face, uint32_t light,
           uint32_t dark, int round) {
  // Each fill covers part of the one before, so the order makes the bevel. On a 12 x 12 panel the
  // dark fill spans 1 to 10, the light one 1 to 9 and the face 2 to 9, which leaves light at 1 and
  // dark at 10.
  fill(b, x, y, w, h, outline);
  fill(b, x + 1, y + 1, w - 2, h - 2, dark);
  fill(b, x + 1, y + 1, w - 3, h - 3, light);
  fill(b, x + 2, y + 2, w - 4, h - 4, face);
  // Cuts a small triangle from each corner, after the fills so that the outline goes too. With
  // round 2 the outer row loses 2 pixels and the next row 1.
  for (int i = 0; i < round; ++i) {
    for (int j = 0; j < round - i; ++j) {
      b.setPixel32(x + j, y + i, kClear);
      b.setPixel32(x + w - 1 - j, y + i, kClear);
      b.setPixel32(x + j, y + h - 1 - i, kClear);
      b.setPixel32(x + w - 1 - j, y + h - 1 - i, kClear);
    }
  }
}

// The tables below fill these fields by position, so their order must stay face, light, dark.
struct FrameLook {
  uint32_t face, light, dark;
};

// Normal, over and pressed looks of a button frame; a pressed frame has its
// bevel turned round.
constexpr FrameLook kLooks[] = {{0xFFC8C8C8, 0xFFF0F0F0, 0xFF808080},
                                {0xFFDCDCDC, 0xFFFFFFFF, 0xFF909090},
                                {0xFFA8A8A8, 0xFF707070, 0xFFE0E0E0}};
// Looks of frames 3 to 5 of a toggle button, in the same normal, over, pressed order: frame 4
// takes entry 1.
constexpr FrameLook kToggledLooks[] = {{0xFF9CB8D8, 0xFFD8E8F8, 0xFF587898},
                                       {0xFFB0C8E4, 0xFFE8F0FC, 0xFF6888A8},
                                       {0xFF88A4C4, 0xFF506C8C, 0xFFC8DCF0}};

// Stacks the frames from top to bottom. The two tables hold three looks each, so frames must not
// exceed 6. A thin strip ignores round and keeps square corners.
Bitmap buttonStrip(int frames, int round, bool thin) {
  Bitmap b = blank(kFrame, kFrame * frames);
  for (int i = 0; i < frames; ++i) {
    const FrameLook& look = i < 3 ? kLooks[i] : kToggledLooks[i - 3];
    if (thin) {
      // Passing the face colour for both edges gives a flat frame; the two fills after it add a
      // light row at the top and a dark row at the bottom, with no bevel at the sides.
      panel(*b, 0, i * kFrame, kFrame, kFrame, 0xFF404040, look.face, look.face, look.face, 0);
      fill(*b, 1, i * kFrame + 1, kFrame - 2, 1, look.light);
      fill(*b, 1, i * kFrame + kFrame - 2, kFrame - 2, 1, look.dark);
    } else {
      panel(*b, 0, i * kFrame, kFrame, kFrame, kBlack, look.face, look.light, look.dark, round);
    }
  }
  return b;
}

// A solid triangle pointing in a direction (dx, dy), centred in the box.
void triangle(display::BitmapData& b, int x, int y, int w, int h, int dx, int dy, uint32_t argb) {
  // One of dx and dy must be 0. Length is measured in the pointing direction and breadth across
  // it.
  const bool vertical = dx == 0;
  const int length = vertical ? h : w;
  const int breadth = vertical ? w : h;
  for (int along = 0; along < length; ++along) {
    // Step counts from the base to the tip, so for left and up the loop begins at the tip.
    // Pointing down in an 8 x 8 box, row 0 has half 4 and covers 0 to 7; row 7 has half 0.5, which
    // rounds to 4 and 5 and leaves one pixel.
    const int step = (dx + dy) > 0 ? along : length - 1 - along;
    const double half = (breadth / 2.0) * (1.0 - static_cast<double>(step) / length);
    const int from = static_cast<int>(std::lround(breadth / 2.0 - half));
    const int to = static_cast<int>(std::lround(breadth / 2.0 + half));
    for (int across = from; across < to; ++across) {
      if (vertical) b.setPixel32(x + across, y + along, argb);
      else b.setPixel32(x + along, y + across, argb);
    }
  }
}

Bitmap arrowStrip(int dx, int dy) {
  Bitmap b = buttonStrip(3, 2, false);
  for (int i = 0; i < 3; ++i) {
    // The arrow of the pressed frame moves one pixel right and down, from (5, 5) to (6, 6) within
    // its frame.
    const int press = i == 2 ? 1 : 0;
    triangle(*b, 5 + press, i * kFrame + 5 + press, 8, 8, dx, dy, kBlack);
  }
  return b;
}

void disc(display::BitmapData& b, double cx, double cy, double r, uint32_t argb) {
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      // Measures from pixel centres, hence the 0.5. With centre and radius 5.5 on an 11 x 11
      // bitmap, pixel (0, 5) is 5 away and is painted, while corner (0, 0) is about 7.07 away and
      // stays clear.
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) b.setPixel32(x, y, argb);
    }
  }
}

Bitmap checkMark() {
  Bitmap b = blank(16, 16);
  // Two strokes, 2 pixels thick: down-right from (3, 8), then up-right.
  for (int i = 0; i < 4; ++i) fill(*b, 3 + i, 8 + i, 2, 2, kBlack);
  // Starts at (7, 11), overlapping the last block of the first stroke at (6, 11), so the strokes
  // join without a gap. It ends at (14, 4), still inside the 16 pixels.
  for (int i = 0; i < 8; ++i) fill(*b, 7 + i, 11 - i, 2, 2, kBlack);
  return b;
}

Bitmap tab(uint32_t face, uint32_t light) {
  Bitmap b = blank(kFrame, kFrame);
  // The panel is 3 pixels taller than the bitmap, the same as its corner cut, so its bottom
  // outline and lower corners fall outside and the tab is open below. Change the two 3s together.
  panel(*b, 0, 0, kFrame, kFrame + 3, 0xFF303030, face, light, face, 3);
  return b;
}

Bitmap finger(int size) {
  Bitmap b = blank(size, size);
  // The shapes are laid out on a 16 x 16 grid and scaled: at size 32 the grey line at (7, 8) lands
  // at (14, 16) and is 2 thick. The minimum of 1 keeps thin lines from vanishing at small sizes.
  const double s = size / 16.0;
  auto box = [&](double x, double y, double w, double h, uint32_t c) {
    fill(*b, static_cast<int>(x * s), static_cast<int>(y * s), std::max(1, static_cast<int>(w * s)),
         std::max(1, static_cast<int>(h * s)), c);
  };
  // The outline first, then the white glove over it, one pixel in.
  box(0, 5, 9, 5, kBlack);
  box(6, 4, 10, 10, kBlack);
  box(1, 6, 8, 3, kWhite);
  box(7, 5, 8, 8, kWhite);
  box(7, 8, 8, 1, 0xFF909090);
  box(7, 10, 8, 1, 0xFF909090);
  return b;
}

Bitmap tooltipArrow() {
  Bitmap b = blank(60, 15);
  triangle(*b, 0, 0, 60, 15, 0, 1, kBlack);
  // Both triangles start at y 0, so the white one leaves black along the slanting sides and the
  // tip but no line across the top.
  triangle(*b, 4, 0, 52, 13, 0, 1, kWhite);
  return b;
}

const std::map<std::string, Painter>& painters() {
  // Built on first use and not changed afterwards, so references to its entries stay valid.
  // Building it paints nothing; a painter runs when it is called.
  static const std::map<std::string, Painter> table = {
      {BkUIAssets::IMG_BUTTON, [] { return buttonStrip(3, 2, false); }},
      {BkUIAssets::IMG_BUTTON_TOGGLE, [] { return buttonStrip(6, 2, false); }},
      {BkUIAssets::IMG_BUTTON_THIN, [] { return buttonStrip(3, 0, true); }},
      {BkUIAssets::IMG_BUTTON_ARROW_DOWN, [] { return arrowStrip(0, 1); }},
      {BkUIAssets::IMG_BUTTON_ARROW_UP, [] { return arrowStrip(0, -1); }},
      {BkUIAssets::IMG_BUTTON_ARROW_LEFT, [] { return arrowStrip(-1, 0); }},
      {BkUIAssets::IMG_BUTTON_ARROW_RIGHT, [] { return arrowStrip(1, 0); }},
      {BkUIAssets::IMG_CHECK_MARK, checkMark},
      {BkUIAssets::IMG_CHECK_BOX,
       [] {
         Bitmap b = blank(16, 16);
         fill(*b, 0, 0, 16, 16, 0xFF404040);
         fill(*b, 1, 1, 14, 14, 0xFF808080);
         fill(*b, 2, 2, 12, 12, kWhite);
         return b;
       }},
      {BkUIAssets::IMG_CHROME,
       [] {
         Bitmap b = blank(kFrame, kFrame);
         panel(*b, 0, 0, kFrame, kFrame, 0xFF202020, 0xFFB4B4B4, 0xFFE0E0E0, 0xFF707070, 0);
         return b;
       }},
      {BkUIAssets::IMG_CHROME_LIGHT,
       [] {
         Bitmap b = blank(kFrame, kFrame);
         panel(*b, 0, 0, kFrame, kFrame, 0xFF404040, 0xFFE4E4E4, 0xFFFFFFFF, 0xFFA0A0A0, 0);
         return b;
       }},
      {BkUIAssets::IMG_CHROME_FLAT,
       [] {
         Bitmap b = blank(12, 12);
         fill(*b, 0, 0, 12, 12, 0xFF303030);
         fill(*b, 1, 1, 10, 10, 0xFFB4B4B4);
         return b;
       }},
      {BkUIAssets::IMG_CHROME_INSET,
       [] {
         Bitmap b = blank(12, 12);
         // The light colour is darker than the dark one here, which turns the bevel round and
         // makes the panel look sunken.
         panel(*b, 0, 0, 12, 12, 0xFF202020, 0xFF505050, 0xFF303030, 0xFF808080, 0);
         return b;
       }},
      {BkUIAssets::IMG_RADIO,
       [] {
         Bitmap b = blank(11, 11);
         disc(*b, 5.5, 5.5, 5.5, 0xFF404040);
         disc(*b, 5.5, 5.5, 4.4, kWhite);
         return b;
       }},
      {BkUIAssets::IMG_RADIO_DOT,
       [] {
         Bitmap b = blank(11, 11);
         disc(*b, 5.5, 5.5, 2.6, kBlack);
         return b;
       }},
      {BkUIAssets::IMG_TAB, [] { return tab(0xFFB4B4B4, 0xFFE0E0E0); }},
      {BkUIAssets::IMG_TAB_BACK, [] { return tab(0xFF888888, 0xFFA8A8A8); }},
      {BkUIAssets::IMG_BOX,
       [] {
         Bitmap b = blank(16, 16);
         fill(*b, 0, 0, 16, 16, kBlack);
         fill(*b, 1, 1, 14, 14, kWhite);
         return b;
       }},
      {BkUIAssets::IMG_DROPDOWN,
       [] {
         Bitmap b = blank(10, 6);
         triangle(*b, 0, 0, 10, 6, 0, 1, kBlack);
         return b;
       }},
      {BkUIAssets::IMG_PLUS,
       [] {
         Bitmap b = blank(6, 6);
         fill(*b, 0, 2, 6, 2, kBlack);
         fill(*b, 2, 0, 2, 6, kBlack);
         return b;
       }},
      {BkUIAssets::IMG_MINUS,
       [] {
         Bitmap b = blank(6, 6);
         fill(*b, 0, 2, 6, 2, kBlack);
         return b;
       }},
      {BkUIAssets::IMG_HILIGHT,
       [] {
         Bitmap b = blank(5, 5);
         fill(*b, 0, 0, 5, 5, 0xFFA8D0FF);
         return b;
       }},
      {BkUIAssets::IMG_INVIS, [] { return blank(5, 5); }},
      {BkUIAssets::IMG_SWATCH,
       [] {
         Bitmap b = blank(16, 16);
         fill(*b, 0, 0, 16, 16, 0xFF808080);
         fill(*b, 8, 0, 8, 8, kWhite);
         return b;
       }},
      {BkUIAssets::IMG_TOOLTIP_ARROW, tooltipArrow},
      {BkUIAssets::IMG_FINGER_SMALL, [] { return finger(16); }},
      {BkUIAssets::IMG_FINGER_BIG, [] { return finger(32); }},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& BkUIImages::ids() {
  // The ids come out in the map's sorted order, not in the order written in the table.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> all;
    for (const auto& [id, painter] : painters()) all.push_back(id);
    return all;
  }();
  return list;
}

// Keeps what lies between the last slash and the first dot after it. An id without a slash or a
// dot also works: npos + 1 wraps to 0, and a substr up to npos keeps the rest.
std::string BkUIImages::resourceNameOf(const std::string& id) {
  // "brindlekit/brindlekit-ui/img/button.png" -> the resource "…_img_button".
  std::string stem = id.substr(id.find_last_of('/') + 1);
  stem = stem.substr(0, stem.find('.'));
  return BkAssets::resourceNameOf("bitmap", "brindlekit.addons.ui.img." + stem);
}

// Gives a freshly painted bitmap on each call, or null for an unknown id.
rt::Ref<display::BitmapData> BkUIImages::paint(const std::string& id) {
  auto found = painters().find(id);
  return found == painters().end() ? nullptr : found->second();
}

rt::Ref<display::BitmapData> BkUIImages::load(const std::string& id) {
  auto found = painters().find(id);
  // Unknown ids end here with null, before BkAssets is asked.
  if (found == painters().end()) return nullptr;
  return BkAssets::embeddedBitmap(resourceNameOf(id), true, found->second);
}

}  // namespace brindlekit

// The two stages: the default hall (back wall, floor, curtains) and the
// "brelling" garden (sky, back hills, middle hedge, front bushes and a
// waving lantern figure).
#include <cmath>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Inventory.h"

namespace assetpack {

namespace {

rt::Ref<display::BitmapData> stageBack() {
  return renderArt(2400, 1300, [](Pen& pen) {
    pen.fill(0xFF241C38u);
    pen.rect(0, 0, 2400, 1300);
    // Brick rows of the back wall.
    for (int row = 0; row < 26; ++row) {
      // Odd rows are shifted by half a brick, so column -1 is needed to fill their left edge:
      // there it covers x from -50 to 50.
      for (int col = -1; col < 25; ++col) {
        double x = col * 100 + (row % 2) * 50;
        // Picks the lighter colour for one brick in five: columns 0, 5, 10 in row 0, then 1, 6, 11
        // in row 1. The pattern is computed, so the wall comes out the same each time.
        pen.fill(((row * 7 + col * 3) % 5) ? 0xFF2E2446u : 0xFF33284Eu);
        // The 3 units left free on each side let the dark background show as 6 unit joints.
        pen.rect(x + 3, row * 50 + 3, 94, 44);
      }
    }
    // Two spotlights washing the wall.
    pen.fill(0x30FFF0C0u);
    // The beams are drawn after the bricks with a low alpha, so the wall shows through. Each
    // widens from 120 units at the top to 680 at the bottom, and the second is the first moved 880
    // to the right.
    pen.polygon({{700, 0}, {820, 0}, {1100, 1300}, {420, 1300}});
    pen.polygon({{1580, 0}, {1700, 0}, {1980, 1300}, {1300, 1300}});
  }, 1);
}

rt::Ref<display::BitmapData> stageFront() {
  return renderArt(2000, 400, [](Pen& pen) {
    pen.fill(0xFF6A4226u);
    pen.rect(0, 0, 2000, 400);
    pen.fill(0xFF7A5030u);
    // Planks are 92 wide in a pitch of 100, leaving 8 units of the darker floor between them.
    for (int i = 0; i < 20; ++i) pen.rect(i * 100 + 4, 0, 92, 400);
    pen.fill(0xFF3A2414u);
    pen.rect(0, 0, 2000, 14);
  }, 1);
}

rt::Ref<display::BitmapData> stageCurtains() {
  return renderArt(2400, 1400, [](Pen& pen) {
    // Red curtains at both sides and a pelmet across the top; the middle stays clear.
    for (int side = 0; side < 2; ++side) {
      for (int fold = 0; fold < 6; ++fold) {
        // Folds are counted inwards from each edge, so the colours mirror. They cover 0 to 420 and
        // 1980 to 2400.
        double x = side ? 2400 - (fold + 1) * 70 : fold * 70;
        pen.fill(fold % 2 ? 0xFF9A1A2Au : 0xFFB82234u);
        pen.rect(x, 0, 70, 1400);
      }
    }
    pen.fill(0xFFA01E30u);
    // Drawn after the folds so that it hides their tops.
    pen.blob({{0, 0}, {2400, 0}, {2400, 180}, {1800, 240}, {1200, 200}, {600, 240}, {0, 180}}, 0.3);
    pen.fill(0xFFE0B040u);
    pen.rect(0, 170, 2400, 14);
  }, 1);
}

rt::Ref<display::BitmapData> gardenSky() {
  return renderArt(2400, 1300, [](Pen& pen) {
    for (int band = 0; band < 13; ++band) {
      // The last band reaches r = 200 and g = 228. A channel above 255 would spill into its
      // neighbour in the shifts below.
      uint32_t r = 0x50 + band * 10, g = 0x90 + band * 7, b = 0xF0;
      pen.fill(0xFF000000u | (r << 16) | (g << 8) | b);
      // One row of overlap with the next band keeps a seam from showing.
      pen.rect(0, band * 100, 2400, 101);
    }
    pen.fill(0xE0FFFFFFu);
    for (int i = 0; i < 6; ++i) {
      double x = 200 + i * 380, y = 150 + (i % 3) * 90;
      pen.ellipse(x, y, 120, 40);
      pen.ellipse(x + 70, y - 20, 80, 40);
    }
  }, 1);
}

rt::Ref<display::BitmapData> gardenBack() {
  return renderArt(2400, 1300, [](Pen& pen) {
    pen.fill(0xFF5AA05Au);
    // The shape runs past the left and right of the picture, which keeps its rounded ends out of
    // sight. The nearer, darker ridge is painted over it.
    pen.blob({{-100, 1300}, {-100, 700}, {400, 560}, {900, 700}, {1400, 520}, {2000, 680}, {2500, 600}, {2500, 1300}}, 0.8);
    pen.fill(0xFF4A8A4Au);
    pen.blob({{-100, 1300}, {-100, 850}, {600, 760}, {1200, 860}, {1800, 760}, {2500, 840}, {2500, 1300}}, 0.8);
  }, 1);
}

rt::Ref<display::BitmapData> gardenMiddle() {
  return renderArt(2200, 600, [](Pen& pen) {
    pen.outline(6, 0xFF1E4A24u);
    pen.fill(0xFF3A7A3Au);
    // Circles 300 wide every 185 units merge into one hedge, and the strip below covers their
    // undersides.
    for (int i = 0; i < 12; ++i) pen.circle(90 + i * 185, 300 + (i % 2) * 30, 150);
    // The outline stays set until changed, so it is reset before the strip.
    pen.outline(0);
    pen.fill(0xFF8A6A3Au);
    pen.rect(0, 430, 2200, 170);
  }, 1);
}

rt::Ref<display::BitmapData> gardenBushes() {
  return renderArt(2000, 300, [](Pen& pen) {
    pen.outline(6, 0xFF143818u);
    for (int i = 0; i < 14; ++i) {
      pen.fill(i % 2 ? 0xFF2E6A2Eu : 0xFF246024u);
      pen.circle(i * 150 + 40, 180 + (i % 3) * 20, 130);
      pen.fill(0xFFF06A9Au);
      pen.circle(i * 150 + 70, 120 + (i % 3) * 20, 12);
    }
  }, 1);
}

void fillLantern(AtlasSheet& sheet) {
  for (int f = 0; f < 12; ++f) {
    // Dividing by 12 makes frame 12 equal to frame 0, so the loop has no doubled frame. The swing
    // peaks at 10 in frame 3 and at -10 in frame 9.
    const double swing = std::sin(f / 12.0 * 6.283185) * 10;
    sheet.add(frameName("varno", f), renderArt(200, 300, [swing](Pen& pen) {
                pen.outline(5, 0xFF1A1326u);
                pen.fill(0xFF5A3A20u);
                pen.rect(94, 120, 12, 180);
                pen.push();
                // Moving the origin to the top of the post makes the lantern turn around its
                // hanging point. The post is drawn before the push and so stands still.
                pen.translate(100, 120);
                pen.rotate(swing);
                pen.fill(0xFF5A3A20u);
                pen.rect(-3, 0, 6, 40);
                pen.fill(0xFFFFD060u);
                pen.roundRect(-40, 40, 80, 100, 20);
                pen.fill(0x60FFF0A0u);
                pen.circle(0, 90, 70);
                pen.pop();
              }, 2));
  }
}

}  // namespace

// The drawing functions are handed over, not called here.
std::vector<PackJob> stageJobs() {
  return {
      imageJob("shared", "stageback", stageBack),
      imageJob("shared", "stagefront", stageFront),
      imageJob("shared", "stagecurtains", stageCurtains),
      imageJob("pello", "stage/sky", gardenSky),
      imageJob("pello", "stage/back", gardenBack),
      imageJob("pello", "stage/middle", gardenMiddle),
      imageJob("pello", "stage/front_bushes", gardenBushes),
      atlasJob("pello", "stage/varno", fillLantern),
  };
}

}  // namespace assetpack

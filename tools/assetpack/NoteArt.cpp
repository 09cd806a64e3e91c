/*
 * Holds the colour and angle of each lane and draws the arrow: one left-pointing shape, turned and
 * scaled through the Pen.
 */
#include "tools/assetpack/NoteArt.h"

namespace assetpack {

uint32_t laneColor(int lane) {
  static const uint32_t colors[4] = {0xFFB450E0u, 0xFF3AA0FFu, 0xFF3CDC5Au, 0xFFFF4A4Au};
  return colors[lane & 3];
}

double laneAngle(int lane) {
  // With y growing downwards, -90 takes the tip from (-70, 0) to (0, 70), so lane 1 points down.
  static const double angles[4] = {0, -90, 90, 180};
  return angles[lane & 3];
}

void drawArrow(Pen& pen, int lane, double cx, double cy, double size, uint32_t fill, uint32_t outline,
               double outlineWidth) {
  pen.push();
  pen.translate(cx, cy);
  pen.rotate(laneAngle(lane));
  // Scaling after the translation leaves (cx, cy) alone but shrinks the outline too: size 80 turns
  // width 4 into 2.
  pen.scale(size / 160.0, size / 160.0);
  pen.outline(outlineWidth, outline);
  pen.fill(fill);
  // Pointing left in a 160 box centred on the origin: a head and a short shaft.
  pen.blob({{-70, 0}, {-8, -62}, {6, -48}, {-22, -20}, {68, -20}, {68, 20}, {-22, 20}, {6, 48}, {-8, 62}}, 0.35);
  pen.outline(0);
  pen.fill(0x55FFFFFFu);
  pen.blob({{-52, -2}, {-10, -44}, {-2, -36}, {-30, -8}, {60, -8}, {60, -2}}, 0.3);
  pen.pop();
}

}  // namespace assetpack

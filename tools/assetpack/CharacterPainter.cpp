/*
 * Draws a figure or just its head from a look and a pose, using pen shapes in a space where a
 * figure is about 360 units tall, its feet at y 0 and up negative. paintFigure sets position,
 * scale, mirroring, lean, fall and squash, then paintSingle paints one body from back to front,
 * once per member for a group. paintHeadParts is shared by paintSingle and paintHead, so icons and
 * full figures get the same head. Colours pass through dull where a missed note should tint them.
 * Pen settings such as outline carry over between shapes, so the order of calls matters.
 */
#include "tools/assetpack/CharacterPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetpack {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Measures for a figure about 360 units tall. hip, shoulder and headY are heights above the feet
// and are negated when used as y; headR is a radius. For Slim, 302 + 52 puts the top of the skull
// at 354.
struct Frame {
  double hip, shoulder, headY, headR, torsoW, legW, armLen, armW;
};

Frame frameOf(Build build) {
  switch (build) {
    case Build::Small: return {112, 200, 262, 66, 72, 28, 86, 24};
    case Build::Slim: return {150, 250, 302, 52, 64, 24, 100, 20};
    case Build::Round: return {138, 238, 296, 58, 104, 30, 96, 26};
    case Build::Tall: return {176, 282, 322, 44, 62, 24, 116, 20};
    case Build::Stout: return {128, 236, 294, 60, 116, 36, 98, 30};
  }
  // Reached only by a value outside the enum; it repeats the Slim measures.
  return {150, 250, 302, 52, 64, 24, 100, 20};
}

// Returns the colour untouched unless miss is set. Pure red, 0xFFFF0000, has a grey of 76.5 and
// becomes 0xFF7E1D4A.
uint32_t dull(uint32_t c, bool miss) {
  if (!miss) return c;
  // Toward a cold violet, as the game's miss colour shift reads.
  double r = ((c >> 16) & 0xFF), g = ((c >> 8) & 0xFF), b = c & 0xFF;
  double grey = 0.3 * r + 0.59 * g + 0.11 * b;
  // Keeps 35% of the channel and takes 65% from the tinted grey. The clamp keeps each result
  // within one byte, so it can't spill into the neighbouring channel when shifted.
  auto mixc = [&](double v, double t) { return static_cast<uint32_t>(std::clamp(v * 0.35 + t * 0.65, 0.0, 255.0)); };
  return (c & 0xFF000000u) | (mixc(r, grey * 0.75) << 16) | (mixc(g, grey * 0.6) << 8) | mixc(b, grey * 1.1 + 30);
}

// Scales the three colour channels and leaves alpha alone; below 1 darkens, and above 1 saturates
// at 255.
uint32_t shade(uint32_t c, double k) {
  auto ch = [&](int s) { return static_cast<uint32_t>(std::clamp(((c >> s) & 0xFF) * k, 0.0, 255.0)) << s; };
  return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

bool has(const CharacterLook& look, Extra extra) {
  return std::find(look.extras.begin(), look.extras.end(), extra) != look.extras.end();
}

// Angle 0 hangs straight down, 90 points toward positive x and 180 straight up, because sine
// drives x and cosine drives y. The elbow lies at the midpoint of the same line, so the arm never
// bends; sleeve and skin meet there.
void arm(Pen& pen, double sx, double sy, double angle, double length, double width, uint32_t sleeve, uint32_t skin) {
  const double a = angle * kPi / 180.0;
  const double ex = sx + std::sin(a) * length * 0.5, ey = sy + std::cos(a) * length * 0.5;
  const double handX = sx + std::sin(a) * length, handY = sy + std::cos(a) * length;
  pen.fill(sleeve);
  pen.limb(sx, sy, ex, ey, width * 1.15, width);
  pen.fill(skin);
  pen.limb(ex, ey, handX, handY, width * 0.9, width * 0.8);
  pen.circle(handX, handY, width * 0.62);
}

// Called twice per head: with back true before the skull, so the skull covers the inner part, and
// with back false after the face, so the fringe or hat lies over it. A style may paint in one pass
// or both. Coordinates scale with the head radius, while swing adds plain units.
void paintHair(Pen& pen, const CharacterLook& look, const Frame& f, double swing, bool back, bool miss) {
  const double r = f.headR, y = -f.headY;
  const uint32_t hair = dull(look.hair, miss);
  pen.fill(hair);
  switch (look.hairStyle) {
    case Hair::Long:
      // Only the two lowest points move with swing, so the hair sways from a fixed root.
      if (back) pen.blob({{-r * 1.05, y - r * 0.2}, {-r * 0.2, y - r * 1.15}, {r * 0.9, y - r * 0.5},
                          {r * 0.5, y + r * 0.3}, {-r * 0.7 + swing * 30, y + r * 2.2}, {-r * 1.5 + swing * 40, y + r * 1.8}});
      else pen.blob({{-r * 0.9, y - r * 0.3}, {-r * 0.1, y - r * 1.1}, {r * 1.0, y - r * 0.45}, {r * 0.3, y - r * 0.55}});
      break;
    case Hair::Bob:
      if (back) pen.blob({{-r * 1.15, y}, {-r * 0.6, y - r * 1.15}, {r * 0.7, y - r * 1.1}, {r * 1.15, y + r * 0.1},
                          {r * 0.9, y + r * 0.95}, {-r * 1.1 + swing * 10, y + r * 1.0}});
      else pen.blob({{-r * 0.9, y - r * 0.2}, {-r * 0.2, y - r * 1.12}, {r * 1.1, y - r * 0.6}, {r * 0.85, y - r * 0.2}, {r * 0.2, y - r * 0.55}});
      break;
    case Hair::Spiky:
      if (!back) {
        pen.polygon({{-r * 1.0, y - r * 0.1}, {-r * 1.25, y - r * 0.9}, {-r * 0.55, y - r * 0.85}, {-r * 0.45, y - r * 1.45},
                     {0, y - r * 1.0}, {r * 0.45, y - r * 1.5}, {r * 0.55, y - r * 0.85}, {r * 1.2, y - r * 0.95},
                     {r * 0.85, y - r * 0.35}, {0, y - r * 0.6}});
      }
      break;
    case Hair::Mohawk:
      if (!back) pen.blob({{-r * 0.7, y - r * 0.7}, {-r * 0.3, y - r * 1.9}, {r * 0.3, y - r * 1.7}, {r * 0.5, y - r * 0.85}}, 0.4);
      break;
    case Hair::Curly:
      if (back) {
        // Seven curls from 200 to 350 degrees in steps of 25, which with y pointing down is an arc
        // over the top of the head.
        for (int i = 0; i < 7; ++i) {
          double a = (200 + i * 25) * kPi / 180.0;
          pen.circle(std::cos(a) * r * 0.95, y + std::sin(a) * r * 0.95, r * 0.42);
        }
      }
      break;
    case Hair::Bun:
      if (back) pen.circle(-r * 0.5, y - r * 0.95, r * 0.45);
      if (!back) pen.blob({{-r * 0.95, y - r * 0.2}, {-r * 0.3, y - r * 1.05}, {r * 0.95, y - r * 0.5}, {r * 0.2, y - r * 0.6}});
      break;
    case Hair::Cap:
      if (!back) {
        pen.fill(dull(look.hair, miss));
        pen.blob({{-r * 1.02, y - r * 0.15}, {-r * 0.75, y - r * 0.95}, {r * 0.2, y - r * 1.15}, {r * 0.95, y - r * 0.55},
                  {r * 0.98, y - r * 0.25}});
        // The brim reaches 1.65 radii toward positive x, the side the face looks to, and is
        // darkened to stand out from the cap.
        pen.fill(shade(dull(look.hair, miss), 0.75));
        pen.blob({{r * 0.5, y - r * 0.45}, {r * 1.65, y - r * 0.3}, {r * 1.6, y - r * 0.12}, {r * 0.6, y - r * 0.18}}, 0.3);
      }
      break;
    case Hair::Beanie:
      if (!back) {
        // The hat follows the top's colour, not the hair's; a white accent selects a fixed red
        // instead.
        pen.fill(dull(look.accent == 0xFFFFFFFFu ? 0xFFD83838u : look.top, miss));
        pen.blob({{-r * 1.05, y - r * 0.2}, {-r * 0.8, y - r * 1.0}, {r * 0.1, y - r * 1.3}, {r * 0.95, y - r * 0.8}, {r * 1.05, y - r * 0.2}});
        pen.fill(0xFFF8F8F8u);
        pen.roundRect(-r * 1.1, y - r * 0.38, r * 2.2, r * 0.32, r * 0.15);
        pen.circle(-r * 0.6 + swing * 10, y - r * 1.35, r * 0.28);
      }
      break;
    case Hair::Horns:
      if (!back) {
        // Horns have a fixed colour, so for this style the hair colour shows only in a beard, if
        // there is one.
        pen.fill(dull(0xFFE8E0C8u, miss));
        pen.polygon({{-r * 0.7, y - r * 0.6}, {-r * 1.2, y - r * 1.6}, {-r * 0.3, y - r * 0.85}});
        pen.polygon({{r * 0.3, y - r * 0.85}, {r * 1.0, y - r * 1.7}, {r * 0.75, y - r * 0.55}});
      }
      break;
    case Hair::Bald:
      break;
  }
}

// Both eyes and the mouth sit at positive x, which turns the face to the right; paintFigure's
// mirroring turns it left. Glasses come after the eyes and the beard after the mouth because each
// has to cover them.
void paintFace(Pen& pen, const CharacterLook& look, const Frame& f, const Pose& pose) {
  const double r = f.headR, y = -f.headY;
  const double ex1 = r * 0.18, ex2 = r * 0.62, ey = y - r * 0.05;
  const uint32_t eyeColor = dull(look.eyes, pose.miss);
  // Pixel figures get larger eyes so they survive the small size: at height 46 a Small head has a
  // radius of about 8.4 pixels, giving an eye radius of 1.7 instead of 1.4.
  const double er = r * (look.pixel ? 0.2 : 0.17);
  auto eye = [&](double ex) {
    switch (pose.eyes) {
      case Eyes::Closed:
        pen.line(ex - er, ey, ex + er, ey, r * 0.07, eyeColor);
        break;
      case Eyes::Crossed:
        pen.line(ex - er, ey - er, ex + er, ey + er, r * 0.07, eyeColor);
        pen.line(ex - er, ey + er, ex + er, ey - er, r * 0.07, eyeColor);
        break;
      // All other eye states share this open eye. Wide enlarges only the white, so the pupil looks
      // smaller in it; Angry and Sad add a brow.
      default: {
        double grow = pose.eyes == Eyes::Wide ? 1.35 : 1.0;
        pen.outline(r * 0.05, 0xFF101018u);
        pen.fill(0xFFFFFFFFu);
        pen.ellipse(ex, ey, er * grow, er * 1.3 * grow);
        pen.outline(0);
        pen.fill(eyeColor);
        pen.ellipse(ex + er * 0.25, ey, er * 0.55, er * 0.8);
        // The brow drops toward the front of the face here; the Sad one below rises toward it.
        if (pose.eyes == Eyes::Angry) pen.line(ex - er * 1.2, ey - er * 1.8, ex + er * 1.2, ey - er * 1.1, r * 0.08, 0xFF101018u);
        if (pose.eyes == Eyes::Sad) pen.line(ex - er * 1.2, ey - er * 1.1, ex + er * 1.2, ey - er * 1.8, r * 0.08, 0xFF101018u);
      }
    }
  };
  eye(ex1);
  eye(ex2);
  const double mx = r * 0.45, my = y + r * 0.45;
  const uint32_t mouthColor = 0xFF5A1020u;
  pen.fill(mouthColor);
  switch (pose.mouth) {
    case Mouth::Closed: pen.arc(mx, my - r * 0.12, r * 0.22, r * 0.12, 20, 160, r * 0.07, 0xFF401018u); break;
    case Mouth::Open: pen.ellipse(mx, my, r * 0.2, r * 0.16); break;
    case Mouth::Wide: pen.ellipse(mx, my + r * 0.03, r * 0.28, r * 0.24); break;
    case Mouth::Round: pen.ellipse(mx, my, r * 0.13, r * 0.17); break;
    case Mouth::Frown: pen.arc(mx, my + r * 0.12, r * 0.22, r * 0.12, 200, 340, r * 0.07, 0xFF401018u); break;
    case Mouth::Grin:
      pen.polygon({{mx - r * 0.3, my - r * 0.05}, {mx + r * 0.3, my - r * 0.05}, {mx + r * 0.15, my + r * 0.22}, {mx - r * 0.15, my + r * 0.22}});
      break;
  }
  if (has(look, Extra::Glasses)) {
    pen.fill(0xE0101018u);
    // One bar across both eyes, overhanging by 1.6 eye radii on each side, hence 3.2 in the width.
    pen.roundRect(ex1 - er * 1.6, ey - er * 1.2, (ex2 - ex1) + er * 3.2, er * 2.4, er * 0.6);
  }
  if (has(look, Extra::Beard)) {
    pen.fill(dull(look.hair, pose.miss));
    pen.blob({{-r * 0.2, y + r * 0.35}, {r * 0.95, y + r * 0.3}, {r * 0.6, y + r * 1.25}, {r * 0.1, y + r * 1.1}});
    pen.fill(mouthColor);
    // The beard has just covered the mouth, so the open shapes are put back as a smaller ellipse.
    // Closed and Frown are not redrawn.
    if (pose.mouth != Mouth::Closed && pose.mouth != Mouth::Frown) pen.ellipse(mx, my, r * 0.16, r * 0.12);
  }
}

// Paints the head at its place in the full figure, centred headY above the feet. The caller
// applies any tilt beforehand, since headTilt isn't read here.
void paintHeadParts(Pen& pen, const CharacterLook& look, const Frame& f, const Pose& pose, double outline) {
  pen.outline(outline, 0xFF1A1326u);
  paintHair(pen, look, f, pose.hairSwing, true, pose.miss);
  pen.fill(dull(look.skin, pose.miss));
  pen.circle(0, -f.headY, f.headR);
  // Ear on the far side of the face.
  pen.ellipse(-f.headR * 0.15, -f.headY + f.headR * 0.05, f.headR * 0.18, f.headR * 0.24);
  paintFace(pen, look, f, pose);
  // paintFace may leave the outline at zero, so it is restored for the front hair and the extras.
  pen.outline(outline, 0xFF1A1326u);
  paintHair(pen, look, f, pose.hairSwing, false, pose.miss);
  if (has(look, Extra::Bow)) {
    pen.fill(dull(look.accent, pose.miss));
    const double bx = -f.headR * 0.55, by = -f.headY - f.headR * 0.85;
    pen.polygon({{bx, by}, {bx - f.headR * 0.5, by - f.headR * 0.3}, {bx - f.headR * 0.5, by + f.headR * 0.3}});
    pen.polygon({{bx, by}, {bx + f.headR * 0.5, by - f.headR * 0.3}, {bx + f.headR * 0.5, by + f.headR * 0.3}});
  }
  if (has(look, Extra::Crown)) {
    pen.fill(dull(look.accent, pose.miss));
    const double cy = -f.headY - f.headR * 0.85, w = f.headR * 0.9;
    pen.polygon({{-w, cy}, {-w, cy - w * 0.6}, {-w * 0.5, cy - w * 0.25}, {0, cy - w * 0.75}, {w * 0.5, cy - w * 0.25},
                 {w, cy - w * 0.6}, {w, cy}});
  }
  if (has(look, Extra::Antenna)) {
    pen.line(0, -f.headY - f.headR, f.headR * 0.3, -f.headY - f.headR * 1.7, f.headR * 0.08, 0xFF1A1326u);
    // A white accent gives a red tip instead.
    pen.fill(dull(look.accent == 0xFFFFFFFFu ? 0xFFFF5050u : look.accent, pose.miss));
    pen.circle(f.headR * 0.3, -f.headY - f.headR * 1.75, f.headR * 0.18);
  }
}

// Paints one body with its feet at the origin, later shapes covering earlier ones: cape, legs,
// back arm, skirt, shirt, scarf, head, front arm. Height, mirroring, lean and the speaker box are
// the caller's job, so a look's facingLeft, Speaker and members have no effect here.
void paintSingle(Pen& pen, const CharacterLook& look, const Pose& pose, double outline) {
  const Frame f = frameOf(look.build);
  const bool miss = pose.miss;
  const uint32_t skin = dull(look.skin, miss), top = dull(look.top, miss), bottom = dull(look.bottom, miss);
  pen.outline(outline, 0xFF1A1326u);

  if (has(look, Extra::Cape)) {
    pen.fill(dull(look.accent, miss));
    pen.blob({{-f.torsoW * 0.4, -f.shoulder}, {f.torsoW * 0.3, -f.shoulder}, {-f.torsoW * 0.3 + pose.hairSwing * 20, -f.hip * 0.25},
              {-f.torsoW * 1.3 + pose.hairSwing * 30, -f.hip * 0.2}});
  }
  // Legs and shoes.
  const double spread = 18 + pose.legSpread * 30;
  // The feet stand 18 units either side of centre at legSpread 0 and 48 at legSpread 1, while the
  // hips stay at 16. The right leg is painted second and overlaps the left.
  for (int side : {-1, 1}) {
    pen.fill(bottom);
    pen.limb(side * 16, -f.hip, side * spread, -10, f.legW * 1.1, f.legW);
    pen.fill(dull(look.shoes, miss));
    // Both toes point to positive x, so the shoe isn't mirrored per side; it also hides the end of
    // the leg 10 units above the ground.
    pen.blob({{side * spread - 16, -22}, {side * spread + 30, -18}, {side * spread + 34, 2}, {side * spread - 18, 2}}, 0.6);
  }
  // Back arm behind the body.
  arm(pen, -f.torsoW * 0.42, -f.shoulder + 10, pose.armBack, f.armLen, f.armW, shade(top, 0.85), shade(skin, 0.92));
  // Body: skirt or trousers top, then the shirt.
  if (look.skirt) {
    // Painted over the legs and before the shirt, so the shirt covers its waist. It flares from
    // 0.5 to 0.85 of the torso width on each side and ends 50 units below the hip.
    pen.fill(bottom);
    pen.polygon({{-f.torsoW * 0.5, -f.hip - 8}, {f.torsoW * 0.5, -f.hip - 8}, {f.torsoW * 0.85, -f.hip + 50}, {-f.torsoW * 0.85, -f.hip + 50}});
  }
  pen.fill(top);
  pen.blob({{-f.torsoW * 0.5, -f.shoulder}, {f.torsoW * 0.5, -f.shoulder}, {f.torsoW * 0.55, -f.hip},
            {-f.torsoW * 0.55, -f.hip}}, 0.35);
  pen.outline(0);
  // The mask lowers an opaque alpha from 0xFF to 0xCC, 80%, letting the shirt tint the stripe.
  pen.fill(dull(look.accent, miss) & 0xCCFFFFFFu);
  // For Slim the shoulder is 100 units above the hip, so the stripe starts 55 above the hip and is
  // 12 high.
  pen.rect(-f.torsoW * 0.45, -f.hip - (f.shoulder - f.hip) * 0.55, f.torsoW * 0.9, (f.shoulder - f.hip) * 0.12);
  pen.outline(outline, 0xFF1A1326u);
  if (has(look, Extra::Scarf)) {
    // Near white by default, but green when the accent is white.
    pen.fill(dull(look.accent == 0xFFFFFFFFu ? 0xFF2E8A48u : 0xFFF8F8F8u, miss));
    pen.roundRect(-f.torsoW * 0.5, -f.shoulder - 12, f.torsoW * 1.0, 24, 10);
    pen.limb(-f.torsoW * 0.2, -f.shoulder, -f.torsoW * 0.5 + pose.hairSwing * 20, -f.shoulder + 60, 18, 14);
  }
  // Head, tilted about the neck.
  pen.push();
  // Moves the pivot to the shoulder line, and the second translate moves back after the rotation,
  // so paintHeadParts can keep using heights measured from the feet.
  pen.translate(0, -f.shoulder);
  pen.rotate(pose.headTilt);
  pen.translate(0, f.shoulder);
  paintHeadParts(pen, look, f, pose, outline);
  pen.pop();
  // Front arm over the body.
  pen.outline(outline, 0xFF1A1326u);
  arm(pen, f.torsoW * 0.42, -f.shoulder + 10, pose.armFront, f.armLen, f.armW, top, skin);
}

}  // namespace

// Text that is equal for equal drawings. Pose values are rounded to four decimals, so smaller
// differences share a key. Colours and extras aren't included, so the name has to identify them,
// and a new pose field that changes the picture must be added here.
std::string poseKey(const CharacterLook& look, const Pose& q) {
  char key[512];
  std::snprintf(key, sizeof key, "%s|%.1f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%d|%d|%d|%d",
                look.name.c_str(), look.height, q.bob, q.lean, q.armFront, q.armBack, q.squash, q.headTilt, q.shakeX,
                q.fall, q.hairSwing, q.glow, q.legSpread, q.miss ? 1 : 0, static_cast<int>(q.mouth),
                static_cast<int>(q.eyes), look.pixel ? 1 : 0);
  return key;
}

double unitScale(const CharacterLook& look) { return look.height / 360.0; }

// The anchor is the point between the feet, or the foot of the speaker box for a figure that has
// one. The transforms nest, so each one below also acts on everything painted after it until the
// pop.
void paintFigure(Pen& pen, const CharacterLook& look, const Pose& pose, double anchorX, double anchorY) {
  // Everything below is in 360-unit figure space. At height 46 the scale is about 0.128 and the
  // pixel outline 7.8 units, which comes out one pixel wide; at height 300 the normal 6 units
  // become 5 pixels.
  const double scale = unitScale(look);
  // Pixel art keeps a one-pixel outline at its small size.
  const double outline = look.pixel ? 1.0 / scale : 6;
  pen.push();
  pen.translate(anchorX + pose.shakeX * scale, anchorY);
  pen.scale(scale, scale);
  if (look.facingLeft) pen.scale(-1, 1);
  // Negated to cancel the mirroring, so a given lean tilts the same way on screen for either
  // facing. The fall is not negated and does flip with the facing.
  const double lean = look.facingLeft ? -pose.lean : pose.lean;

  if (pose.glow > 0) {
    pen.outline(0);
    // Glow 1 gives an alpha of 160. The value has to stay below 1.6, where the product reaches 256
    // and no longer fits the alpha byte.
    pen.fill((static_cast<uint32_t>(pose.glow * 160) << 24) | 0xFFFFFFu);
    pen.ellipse(-150, -60, 150 + pose.glow * 40, 70 + pose.glow * 30);
  }
  // Painted before bob, lean and squash are applied, so the box keeps still while the figure moves
  // on it.
  if (has(look, Extra::Speaker)) {
    // The figure sits on a speaker box.
    pen.outline(outline, 0xFF1A1326u);
    pen.fill(0xFF3A3A48u);
    pen.roundRect(-120, -150, 240, 150, 12);
    pen.fill(0xFF1A1A22u);
    pen.circle(-55, -75, 42);
    pen.circle(55, -75, 42);
    pen.fill(0xFF5A5A6Au);
    pen.circle(-55, -75, 14);
    pen.circle(55, -75, 14);
    // Raises the figure's origin to 140 units, 10 below the top of the 150-unit box, so the two
    // overlap without a gap.
    pen.translate(0, -140);
  }
  // Falling rotates the figure about its feet and lays it down.
  pen.translate(-pose.fall * 40, pose.bob);
  pen.rotate(lean - pose.fall * 82);
  // Squash comes inside the rotation, so it works along the body's own axis, and it scales about
  // the feet, which stay planted.
  pen.scale(1, pose.squash);
  if (look.members.empty()) {
    paintSingle(pen, look, pose, outline);
  } else {
    // Members share the group's pose and outline and paint in list order, so a later one overlaps
    // an earlier one.
    for (const auto& [member, dx] : look.members) {
      pen.push();
      // 360 units equal the group's full height after scaling, which makes dx a fraction of that
      // height.
      pen.translate(dx * 360, 0);
      const CharacterLook& m = lookOf(member);
      // Swaps the group's scale for the member's own: in a group of height 410, a member of 420 is
      // scaled by 1.024 and ends up 420 pixels tall.
      pen.scale(m.height / look.height, m.height / look.height);
      paintSingle(pen, m, pose, outline);
      pen.pop();
    }
  }
  pen.pop();
}

// Draws only the head, centred on cx, cy. facingLeft isn't consulted, so the face looks to
// positive x for every look.
void paintHead(Pen& pen, const CharacterLook& look, const Pose& pose, double cx, double cy, double size) {
  const CharacterLook& head = look.members.empty() ? look : lookOf(look.members.front().first);
  const Frame f = frameOf(head.build);
  // The size spans 3.4 head radii, leaving room for hair and extras: horns rising 1.7 radii above
  // the centre reach exactly half the size.
  const double scale = size / (f.headR * 3.4);
  pen.push();
  pen.translate(cx, cy);
  pen.scale(scale, scale);
  pen.rotate(pose.headTilt);
  // Cancels the head's height above the feet, so its centre lands on the given point and the tilt
  // turns about that centre rather than the neck.
  pen.translate(0, f.headY);
  paintHeadParts(pen, head, f, pose, 6);
  pen.pop();
}

}  // namespace assetpack

#pragma once
// Draws a figure from its look in a pose. The anchor is the point between
// the feet; the figure faces right unless its look faces left.
#include <string>

#include "tools/assetpack/CharacterLook.h"
#include "tools/assetpack/Pen.h"

namespace assetpack {

enum class Mouth { Closed, Open, Wide, Frown, Grin, Round };
enum class Eyes { Open, Closed, Wide, Angry, Crossed, Sad };

struct Pose {
  double bob = 0;        // anchor-relative drop of the body, in units of a 360-unit figure
  double lean = 0;       // degrees, positive leans to screen right
  double armFront = 15;  // degrees from hanging down, positive toward screen right
  double armBack = -15;
  double squash = 1;     // vertical scale of the body
  double headTilt = 0;
  double shakeX = 0;
  double fall = 0;       // 0 … 1: collapsing backwards
  double hairSwing = 0;  // -1 … 1
  double glow = 0;       // 0 … 1: a light behind the figure
  double legSpread = 0;
  bool miss = false;     // dull colours
  Mouth mouth = Mouth::Closed;
  Eyes eyes = Eyes::Open;
};

// Everything in a look name and pose that changes the pixels, as text (for
// painting each distinct pose once).
std::string poseKey(const CharacterLook& look, const Pose& pose);

// Units of a look: the painter designs every figure 360 units tall.
double unitScale(const CharacterLook& look);
void paintFigure(Pen& pen, const CharacterLook& look, const Pose& pose, double anchorX, double anchorY);
// The head alone, `size` pixels across, centred (icons).
void paintHead(Pen& pen, const CharacterLook& look, const Pose& pose, double cx, double cy, double size);

}  // namespace assetpack

// Dialogue boxes, portraits and the small pictures of the dialogue scenes,
// for the garden week (smooth) and the pixel week (drawn small).
#include <cmath>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/CharacterPainter.h"
#include "tools/assetpack/Inventory.h"

namespace assetpack {

namespace {

// A pixel text box growing in over `frames` frames, then holding.
void pixelBox(AtlasSheet& sheet, const std::string& prefix, int frames, uint32_t fill, uint32_t border, bool spiky) {
  // Each frame is painted from scratch in layers: the border shape, the smaller fill on top of it
  // so that only a rim stays visible, then the tail.
  for (int f = 0; f < frames; ++f) {
    // Gives 0.25, 0.5, 0.75, then 1 from the fourth frame on. With 6 frames the last three are the
    // same picture; with 14, the last eleven are.
    const double grow = std::min(1.0, (f + 1) / 4.0);
    sheet.add(frameName(prefix, f), renderArt(230, 90, [=](Pen& pen) {
                const double w = 220 * grow, h = 70 * grow;
                // The box grows around the fixed point (115, 50). At full size its top is at 15,
                // which leaves room for the tallest spike to end at 1, and the spiked border spans
                // 1 to 229 of the 230 pixels across.
                const double x = 115 - w / 2, y = 50 - h / 2;
                pen.fill(border);
                if (spiky) {
                  pen.polygon({{x - 4, y - 4}, {x + w * 0.3, y - 12 * grow}, {x + w * 0.5, y - 4}, {x + w * 0.8, y - 14 * grow},
                               {x + w + 4, y - 4}, {x + w + 4, y + h + 4}, {x - 4, y + h + 4}});
                } else {
                  pen.rect(x - 3, y - 3, w + 6, h + 6);
                }
                pen.fill(fill);
                pen.rect(x, y, w, h);
                // The speech tail.
                pen.fill(border);
                // Starts at the fill's lower edge and must come after the fill, in the border
                // colour, to cross the rim without a seam.
                pen.polygon({{x + w * 0.7, y + h}, {x + w * 0.8, y + h + 10 * grow}, {x + w * 0.78, y + h}});
              }, 1));
  }
}

// Six frames in which the mouth alternates, closed on even frames and open on odd ones, while the
// head moves into place.
void pixelPortrait(AtlasSheet& sheet, const std::string& prefix, const std::string& lookName) {
  const CharacterLook& look = lookOf(lookName);
  for (int f = 0; f < 6; ++f) {
    Pose pose;
    pose.mouth = f % 2 ? Mouth::Open : Mouth::Closed;
    // The offsets are 18, 12, 6 and then 0, so the head's centre moves from x 12 to 30 and stays
    // there for the last three frames.
    const double slide = std::max(0, 3 - f) * 6;
    sheet.add(frameName(prefix, f), renderArt(60, 60, [&](Pen& pen) { paintHead(pen, look, pose, 30 - slide, 32, 56); }, 1));
  }
}

// Adds one full-strength picture for each number from 1 to count, then four fading frames for each
// number. The order of the two loops matters, as noted below.
void smoothPortraits(AtlasSheet& sheet, const std::string& prefix, const std::string& lookName, int count) {
  const CharacterLook& look = lookOf(lookName);
  const Mouth mouths[4] = {Mouth::Grin, Mouth::Open, Mouth::Wide, Mouth::Frown};
  const Eyes eyes[4] = {Eyes::Open, Eyes::Open, Eyes::Wide, Eyes::Angry};
  auto face = [&](int n, double alpha) {
    Pose pose;
    // Numbers start at 1, so n - 1 indexes the tables and a fifth portrait would reuse the first
    // expression. With a count of 3 the frown with angry eyes is not drawn.
    pose.mouth = mouths[(n - 1) % 4];
    pose.eyes = eyes[(n - 1) % 4];
    pose.headTilt = (n % 2) ? -4 : 4;
    auto bitmap = renderArt(740, 600, [&](Pen& pen) { paintHead(pen, look, pose, 370, 320, 520); }, 2);
    // Fading the finished bitmap rather than the pen colours keeps overlapping shapes from showing
    // through one another.
    if (alpha < 1) bitmap->colorTransform(bitmap->rect(), display::ColorTransform(1, 1, 1, alpha));
    return bitmap;
  };
  // The plain portrait frames come first: the "enter" animation picks the
  // first frame whose number matches, and the fading frames would match too.
  for (int n = 1; n <= count; ++n) sheet.add(frameName(prefix, n), face(n, 1));
  for (int n = 1; n <= count; ++n) {
    // The fade runs through alpha 0.4, 0.6, 0.8 and 1.0, under names such as "Portrait 1 fade".
    for (int f = 0; f < 4; ++f) sheet.add(frameName(prefix + " " + std::to_string(n) + " fade", f), face(n, 0.4 + f * 0.2));
  }
}

void fillGardenBox(AtlasSheet& sheet) {
  auto box = [](double grow) {
    return renderArt(200, 60, [grow](Pen& pen) {
      pen.outline(3, 0xFF1A1326u);
      pen.fill(0xFFFFF8E8u);
      // At full size the box spans 5 to 195 across and 5 to 55 down, leaving a margin for the
      // outline inside the 200 by 60 canvas.
      const double w = 190 * grow, h = 50 * grow;
      pen.roundRect(100 - w / 2, 30 - h / 2, w, h, 12 * grow);
    }, 3);
  };
  // Sizes run 0.3, 0.45, 0.6, 0.75, 0.9 and 1; the cap matters for the last frame, which would
  // otherwise reach 1.05.
  for (int f = 0; f < 6; ++f) sheet.add(frameName("Dialogue Box open", f), box(std::min(1.0, 0.3 + f * 0.15)));
  // The same picture as the last opening frame, under a prefix of its own.
  sheet.add(frameName("Dialogue Box", 26), box(1.0));
}

}  // namespace

// Only lists the jobs; the callbacks look up the figures and paint them. The two pixel-box
// variants with spikes differ from the plain one in colours, prefix and frame count, not in
// geometry.
std::vector<PackJob> dialogueArtJobs() {
  std::vector<PackJob> jobs;
  jobs.push_back(atlasJob("default", "kazzle/pixelUI/dialogueBox-pixel", [](AtlasSheet& sheet) {
    pixelBox(sheet, "Text Box Appear", 6, 0xFFF8F0E0u, 0xFF3A2A5Au, false);
  }));
  jobs.push_back(atlasJob("default", "kazzle/pixelUI/dialogueBox-ostrelMad", [](AtlasSheet& sheet) {
    pixelBox(sheet, "OSTREL ANGRY IMPACT SPEECH", 6, 0xFFFFE0D0u, 0xFFA02020u, true);
  }));
  jobs.push_back(atlasJob("default", "kazzle/pixelUI/dialogueBox-evil", [](AtlasSheet& sheet) {
    pixelBox(sheet, "Pallix Textbox spawn", 14, 0xFF201828u, 0xFFFF3030u, true);
  }));
  jobs.push_back(atlasJob("default", "kazzle/ostrelPortrait", [](AtlasSheet& sheet) {
    pixelPortrait(sheet, "Ostrel Portrait Enter", "ostrel");
  }));
  jobs.push_back(atlasJob("default", "kazzle/zovPortrait", [](AtlasSheet& sheet) {
    pixelPortrait(sheet, "Zovrel portrait enter", "zov-pixel");
  }));
  jobs.push_back(atlasJob("default", "kazzle/ostrelCrazy", [](AtlasSheet& sheet) {
    const CharacterLook& look = lookOf("ostrel-angry");
    for (int f = 0; f < 10; ++f) {
      Pose pose;
      pose.eyes = Eyes::Angry;
      pose.mouth = f % 2 ? Mouth::Wide : Mouth::Grin;
      // The shake alternates sides and widens by 6 a frame: 0, 6, -12, 18, -24, 30, then 36 either
      // way from frame 6 on.
      pose.shakeX = (f % 2 ? 1 : -1) * std::min(f, 6) * 6;
      sheet.add(frameName("Ostrel Pre Explosion", f), renderArt(60, 70, [&](Pen& pen) { paintFigure(pen, look, pose, 30, 66); }, 1));
    }
  }));
  jobs.push_back(imageJob("default", "kazzle/pixelUI/hand_textbox", [] {
    return renderArt(48, 48, [](Pen& pen) {
      pen.outline(3, 0xFF1A1326u);
      pen.fill(0xFFFFE0C0u);
      pen.roundRect(8, 18, 28, 22, 6);
      // Begins at x 32, inside the rounded shape that ends at 36, so the two overlap without a
      // gap.
      pen.limb(32, 28, 44, 28, 8, 8);
    }, 1);
  }));
  jobs.push_back(imageJob("default", "kazzle/pallixFaceForward", [] {
    const CharacterLook& look = lookOf("pallix");
    Pose pose;
    pose.eyes = Eyes::Angry;
    pose.mouth = Mouth::Grin;
    return renderArt(100, 100, [&](Pen& pen) { paintHead(pen, look, pose, 50, 52, 96); }, 1);
  }));
  jobs.push_back(atlasJob("pello", "dia/Dialogue_Box", fillGardenBox));
  jobs.push_back(atlasJob("pello", "dia/Pello_Portraits", [](AtlasSheet& sheet) {
    smoothPortraits(sheet, "Portrait", "pello", 3);
  }));
  // A count of 4 uses each expression in the tables once.
  jobs.push_back(atlasJob("pello", "dia/zovPort", [](AtlasSheet& sheet) { smoothPortraits(sheet, "zov port", "zov", 4); }));
  return jobs;
}

}  // namespace assetpack

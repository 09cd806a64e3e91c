// Character atlases and the health-icon grid. Each atlas is a table of
// animations (frame prefix, action, frame count, draw offset); every frame
// is painted from the character's look, with the anchor placed so the body
// stays put when the game switches animations and applies their offsets.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/CharacterJobs.h"
#include "tools/assetpack/CharacterPainter.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

namespace {

constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

AnimSpec sing(std::string prefix, int dir, double ox, double oy, int frames = 6) {
  return {std::move(prefix), Act::Sing, dir, frames, ox, oy};
}
AnimSpec miss(std::string prefix, int dir, double ox, double oy, int frames = 6) {
  return {std::move(prefix), Act::Miss, dir, frames, ox, oy};
}
// The direction is a filler 0 here: poseFor() acts on it for Sing and Miss only.
AnimSpec act(std::string prefix, Act a, int frames, double ox = 0, double oy = 0) {
  return {std::move(prefix), a, 0, frames, ox, oy};
}

// The order of rows matters, because callers keep the first `count`: 9 gives the idle, four sings
// and four misses, 10 adds the hey, 14 adds the deaths and the shaking idle. A new row in the
// middle would change what the shorter atlases hold.
std::vector<AnimSpec> zovAnims(int count) {
  std::vector<AnimSpec> all = {
      act("ZOV idle dance", Act::Idle, 14, -5, 0),
      sing("ZOV NOTE UP0", kUp, -29, 27),
      sing("ZOV NOTE LEFT0", kLeft, 12, -6),
      sing("ZOV NOTE RIGHT0", kRight, -38, -7),
      sing("ZOV NOTE DOWN0", kDown, -10, -50),
      miss("ZOV NOTE UP MISS", kUp, -29, 27),
      miss("ZOV NOTE LEFT MISS", kLeft, 12, 24),
      miss("ZOV NOTE RIGHT MISS", kRight, -30, 21),
      miss("ZOV NOTE DOWN MISS", kDown, -11, -19),
      act("ZOV HEY", Act::Hey, 6, 7, 4),
      act("ZOV dies", Act::Die, 16, 37, 11),
      act("ZOV Dead Loop", Act::DeadLoop, 8, 37, 5),
      act("ZOV Dead confirm", Act::DeadConfirm, 12, 37, 69),
      act("ZOV idle shaking", Act::Scared, 4, -4, 0),
  };
  // The min() keeps a count above the table's size from adding blank rows.
  all.resize(std::min<size_t>(all.size(), count));
  return all;
}

std::vector<AnimSpec> duvAnims() {
  return {
      act("DUV Cheer", Act::Cheer, 6),
      sing("DUV left note", kLeft, 0, -19),
      sing("DUV Right Note", kRight, 0, -20),
      sing("DUV Up Note", kUp, 0, 4),
      sing("DUV Down Note", kDown, 0, -20),
      act("duv sad", Act::Sad, 13, -2, -2),
      act("DUV Dancing Beat", Act::Dance, 31, 0, -9),
      act("DUV Dancing Beat Hair blowing", Act::HairBlow, 4, 45, -8),
      act("DUV Dancing Beat Hair Landing", Act::HairFall, 12, 0, -9),
      act("DUV FEAR", Act::Scared, 4, -2, -17),
  };
}

// Takes prefix and offset groups in the order up, down, left, right, and builds no miss rows.
// Swapping two groups at a call still compiles, so check the order there.
std::vector<AnimSpec> fourSings(const std::string& idle, int idleFrames, const std::string& up, double ux, double uy,
                                const std::string& down, double dx, double dy, const std::string& left, double lx,
                                double ly, const std::string& right, double rx, double ry) {
  return {act(idle, Act::Idle, idleFrames), sing(up, kUp, ux, uy), sing(down, kDown, dx, dy),
          sing(left, kLeft, lx, ly), sing(right, kRight, rx, ry)};
}

// Where the game puts each drawn (not pixel) character: the player at y 450,
// the partner at 130, the opponent at 100 moved down by its own adjustment.
// Their feet meet on one floor, so that the camera, which the game centres
// on the opponent's frame, sees the player too.
void placeOnFloor(std::vector<CharacterAtlas>& list) {
  // Keys are full ones, with the characters/ part that buildAtlases() puts in front; a key that
  // matches no atlas is passed over without a message.
  const std::map<std::string, double> standRows = {
      {"characters/ZOVREL", 450},         {"characters/zovCar", 450},
      {"characters/zovChristmas", 450},   {"characters/DUV_assets", 130},
      {"characters/duvChristmas", 130},   {"characters/duvCar", 130},
      {"characters/Baby_Lunko_Assets", 130}, {"characters/TOLPY_MARVANT", 100},
      {"characters/Tibba_Assets", 100},   {"characters/tibbaCar", 100},
      {"characters/tibba_tolp_christmas_assets", 100}, {"characters/Grumlet_Assets", 200},
      {"characters/grumletChristmas", 230}, {"characters/fenwit_kids_assets", 300},
      {"characters/Dremm_BWK_assetss", 400}, {"characters/Pello_Assets", 240},
  };
  for (CharacterAtlas& atlas : list) {
    auto row = standRows.find(atlas.key);
    // The row sets the least anchor height in measureBox(): 450 means the feet sit at least 830 -
    // 450 = 380 pixels below the frame's top.
    if (row != standRows.end() && !lookOf(atlas.look).pixel) atlas.standY = row->second;
  }
}

std::vector<CharacterAtlas> buildAtlases() {
  std::vector<CharacterAtlas> list;
  auto add = [&](std::string library, std::string key, std::string look, std::vector<AnimSpec> anims,
                 bool packer = false) {
    list.push_back({std::move(library), "characters/" + key, std::move(look), std::move(anims), packer});
  };
  add("shared", "ZOVREL", "zov", zovAnims(14));
  add("default", "zovCar", "zov-car", zovAnims(9));
  add("default", "zovChristmas", "zov-christmas", zovAnims(10));
  add("default", "zovPixel", "zov-pixel",
      {act("ZOV IDLE", Act::Idle, 8), sing("ZOV UP NOTE", kUp, 0, 0, 4), sing("ZOV LEFT NOTE", kLeft, 0, 0, 4),
       sing("ZOV RIGHT NOTE", kRight, 0, 0, 4), sing("ZOV DOWN NOTE", kDown, 0, 0, 4),
       miss("ZOV UP MISS", kUp, 0, 0, 4), miss("ZOV LEFT MISS", kLeft, 0, 0, 4),
       miss("ZOV RIGHT MISS", kRight, 0, 0, 4), miss("ZOV DOWN MISS", kDown, 0, 0, 4)});
  add("default", "zovPixelsDEAD", "zov-pixel",
      {act("ZOV Dies pixel", Act::Die, 16), act("Retry Loop", Act::DeadLoop, 8, -37, 0),
       act("RETRY CONFIRM", Act::DeadConfirm, 12, -37, 0)});
  add("default", "DUV_assets", "duv", duvAnims());
  add("default", "duvChristmas", "duv-christmas", duvAnims());
  add("default", "duvCar", "duv-car", {act("DUV Dancing Beat Hair blowing CAR", Act::Dance, 31)});
  add("default", "duvPixel", "duv-pixel", {act("DUV IDLE", Act::Dance, 31)});
  add("pello", "Baby_Lunko_Assets", "baby-lunko",
      {act("duv sad", Act::Sad, 13, -2, -2), act("DUV Dancing Beat", Act::Dance, 31, 0, -9)});
  {
    auto tolp = fourSings("Tolp idle dance", 12, "Tolp Sing Note UP", -6, 50, "Tolp Sing Note DOWN", 0, -30,
                          "Tolp Sing Note LEFT", -10, 10, "Tolp Sing Note RIGHT", 0, 27);
    add("shared", "TOLPY_MARVANT", "tolp", tolp);
  }
  auto tibba = fourSings("Tibba Idle", 12, "Tibba Up Pose", 14, 71, "TIBBA DOWN POSE", 20, -160, "Tibba Left Pose",
                         250, -23, "Tibba Pose Left", 10, -60);
  add("default", "Tibba_Assets", "tibba", tibba);
  add("default", "tibbaCar", "tibba-car", tibba);
  {
    auto hoskels = fourSings("Hoskel Christmas Idle", 12, "Hoskel Up Note Tolp", -47, 24, "Hoskel Down Note Tolp", -31,
                             -29, "Hoskel Left Note Tolp", -30, 16, "Hoskel Right Note Tolp", -1, -23);
    for (AnimSpec a : {sing("Hoskel Up Note Tibba", kUp, -47, 24), sing("Hoskel Down Note Tibba", kDown, -30, -27),
                       sing("Hoskel Left Note Tibba", kLeft, -30, 15), sing("Hoskel Right Note Tibba", kRight, -1, -24)}) {
      // framePose() adds to the lean of these rows when the look has members.
      a.partner = true;
      hoskels.push_back(a);
    }
    add("default", "tibba_tolp_christmas_assets", "hoskels-christmas", hoskels);
  }
  add("default", "Grumlet_Assets", "grumlet",
      fourSings("grumlet idle", 12, "grumlet up note", -20, 50, "grumlet down", -30, -40, "Grumlet left note", -30, 0,
                "Grumlet Right note", -51, 0));
  add("default", "grumletChristmas", "grumlet-christmas",
      fourSings("grumlet idle", 12, "grumlet up note", -20, 50, "grumlet down", -40, -94, "Grumlet left note", -30, 0,
                "Grumlet Right note", -51, 0));
  add("default", "fenwit_kids_assets", "fenwit",
      {sing("fenwit UP NOTE", kUp, -20, 26), sing("fenwit DOWN note", kDown, -50, -130),
       sing("note sing left", kLeft, 130, -10), sing("fenwit sing right", kRight, -130, -14),
       act("fenwit dance idle", Act::Dance, 15)});
  add("default", "Dremm_BWK_assetss", "dremm",
      {act("Dremm Idle Dance", Act::Idle, 12), sing("dremm Up note0", kUp, -29, 27),
       sing("Dremm Down Note0", kDown, 200, -70), sing("Dremm NOTE LEFT0", kLeft, 65, 9),
       sing("Dremm Note Right0", kRight, -68, -7), miss("Dremm Note Right Miss", kRight, -60, 41),
       miss("Dremm NOTE LEFT miss", kLeft, 62, 64), miss("dremm Up note miss", kUp, -19, 67),
       miss("Dremm Down Note MISS", kDown, 210, -28)});
  {
    std::vector<AnimSpec> ostrel = fourSings("Ostrel Idle", 8, "OSTREL UP NOTE", 5, 37, "OSTREL DOWN NOTE", 14, 0,
                                             "OSTREL LEFT NOTE", 40, 0, "OSTREL RIGHT NOTE", 0, 0);
    for (AnimSpec a : fourSings("Angry Ostrel Idle", 8, "Angry Ostrel UP NOTE", 5, 37, "Angry Ostrel DOWN NOTE", 14, 0,
                                "Angry Ostrel LEFT NOTE", 40, 0, "Angry Ostrel RIGHT NOTE", 0, 0)) {
      a.partner = true;  // drawn with the angry look
      ostrel.push_back(a);
    }
    add("default", "ostrel", "ostrel", ostrel);
  }
  add("default", "pallix", "pallix",
      {act("idle pallix_", Act::Idle, 8, -220, -280), sing("up_", kUp, -220, -240, 4),
       sing("right_", kRight, -220, -280, 4), sing("left_", kLeft, -200, -280, 4),
       sing("pallix down_", kDown, 170, 110, 4)},
      true);
  add("pello", "Pello_Assets", "pello",
      fourSings("Pello Idle", 12, "Pello UP", 0, -32, "Pello Down", -20, -48, "Pello Left", 78, 47, "Pello Right", 14,
                -48));
  // Runs last, because it can only set rows on atlases already in the list.
  placeOnFloor(list);
  return list;
}

}  // namespace

const std::vector<CharacterAtlas>& characterAtlases() {
  // Built on first use and not changed after, so references to its entries stay valid;
  // characterJobs() captures them in its jobs.
  static const std::vector<CharacterAtlas> atlases = buildAtlases();
  return atlases;
}

// Depends on nothing but its arguments, so equal input gives equal poses and callers can share
// painted pictures by key. Fields an action does not set keep the Pose defaults.
Pose poseFor(const CharacterLook& look, const AnimSpec& anim, int frame) {
  Pose pose;
  // Runs from 0 on the first frame to 1 on the last; a single-frame animation stays at 0 and
  // avoids a division by zero.
  const double t = anim.frames > 1 ? static_cast<double>(frame) / (anim.frames - 1) : 0;
  // Sing directions are on screen; a figure drawn mirrored points the other way in its own space.
  int dir = anim.dir;
  if (look.facingLeft && (dir == kLeft || dir == kRight)) dir = dir == kLeft ? kRight : kLeft;
  // Full strength on frame 0, 0.6 on frame 1, 0.45 from frame 2 on. A down note thus has a bob of
  // 22, then 13.2, then holds at 9.9, so its later frames repeat one pose.
  auto settle = [&](double first) { return frame == 0 ? first : frame == 1 ? first * 0.6 : first * 0.45; };
  switch (anim.act) {
    case Act::Idle: {
      // Four held steps of a bounce: down on the beat, back up.
      int step = std::min(3, frame * 4 / std::max(1, anim.frames));
      // With 14 frames, frames 0-3 take step 0, 4-6 step 1, 7-10 step 2 and 11-13 step 3. Frames
      // within a step have the same pose and so share one painted picture.
      static const double bobs[4] = {10, 6, 2, 0};
      pose.bob = bobs[step];
      pose.squash = 1 - bobs[step] / 300;
      pose.armFront = 18 + step * 3;
      pose.armBack = -18 - step * 3;
      pose.headTilt = step % 2 ? 2 : -1;
      break;
    }
    case Act::Sing:
    case Act::Miss: {
      const double k = settle(1.0);
      pose.mouth = anim.act == Act::Miss ? Mouth::Frown : (frame < 2 ? Mouth::Wide : Mouth::Open);
      pose.eyes = anim.act == Act::Miss ? Eyes::Sad : Eyes::Open;
      pose.miss = anim.act == Act::Miss;
      switch (dir) {
        case kUp: pose.armFront = 165; pose.armBack = -40; pose.headTilt = -8; pose.bob = -10 * k; break;
        case kDown: pose.armFront = 35; pose.armBack = -35; pose.headTilt = 10; pose.bob = 22 * k; pose.squash = 1 - 0.08 * k; pose.legSpread = 0.6; break;
        case kLeft: pose.armFront = -95; pose.armBack = -75; pose.lean = -9 * k; pose.legSpread = 0.4; break;
        case kRight: pose.armFront = 95; pose.armBack = 70; pose.lean = 9 * k; pose.legSpread = 0.4; break;
      }
      // Alternates sides and fades out: with 6 frames the shifts are -4, 3.2, -2.4, 1.6, -0.8 and
      // 0, before the rounding that pixel looks get below.
      if (anim.act == Act::Miss) pose.shakeX = (frame % 2 ? 4 : -4) * (1 - t);
      break;
    }
    case Act::Hey:
    case Act::Cheer:
      pose.armFront = 160 + (frame % 2) * 10;
      pose.armBack = -160 - (frame % 2) * 10;
      pose.mouth = Mouth::Grin;
      pose.eyes = Eyes::Closed;
      pose.bob = frame < 2 ? -12 : -4;
      break;
    case Act::Scared:
      pose.shakeX = (frame % 2 ? 6 : -6);
      pose.armFront = 120;
      pose.armBack = -120;
      pose.eyes = Eyes::Wide;
      pose.mouth = Mouth::Round;
      break;
    case Act::Sad:
      // The tilt grows during the first half and then holds: of 13 frames, frame 6 is the first
      // with the full 14.
      pose.headTilt = 14 * std::min(1.0, t * 2);
      pose.eyes = Eyes::Sad;
      pose.mouth = Mouth::Frown;
      pose.armFront = 8;
      pose.armBack = -8;
      pose.bob = 6;
      break;
    case Act::Dance:
    case Act::HairBlow:
    case Act::HairFall: {
      // Frames 0-14 sway one way and 15-29 the other; the last repeats the first.
      int i = frame % 30;
      double phase = (i % 15) / 15.0;
      double side = i < 15 ? -1 : 1;
      // Snaps the sway to thirds: frame 2 gives sin(24 degrees) * 3 = 1.22, so 1/3, and frame 5
      // gives 2.60, so 1. It is 0 at frames 0 and 15, where `side` flips, so the change of side
      // makes no jump.
      double q = std::round(std::sin(phase * 3.14159265) * 3) / 3;  // held steps
      pose.lean = side * 5 * q;
      pose.bob = 8 * q;
      // Blowing hair keeps the same swing on all its frames; otherwise the hair follows the sway.
      pose.hairSwing = anim.act == Act::HairBlow ? 1 : side * q;
      pose.armFront = 25 + 10 * q;
      pose.armBack = -25 - 10 * q;
      pose.headTilt = side * 4 * q;
      break;
    }
    case Act::Die: {
      // Runs faster than the animation, so the fall is complete before the end: with 16 frames,
      // frame 11 gives 0.95 and frame 12 reaches the cap of 1.
      pose.fall = std::min(1.0, t * 1.3);
      pose.eyes = t > 0.5 ? Eyes::Crossed : Eyes::Wide;
      pose.mouth = Mouth::Round;
      pose.armFront = 130 - 80 * pose.fall;
      pose.armBack = -130 + 80 * pose.fall;
      break;
    }
    case Act::DeadLoop:
      pose.fall = 1;
      pose.eyes = Eyes::Crossed;
      pose.mouth = Mouth::Frown;
      // Integer division gives 0 for the first half and 1 for the second: with 8 frames, the bob
      // is 2 from frame 4 on.
      pose.bob = frame * 2 / std::max(1, anim.frames) ? 2 : 0;
      pose.armFront = 60;
      pose.armBack = -60;
      break;
    case Act::DeadConfirm:
      pose.fall = 1;
      pose.eyes = Eyes::Closed;
      pose.mouth = Mouth::Grin;
      // Starts at a quarter and is full from three quarters of the way: with 12 frames, frame 8
      // gives 0.98 and frame 9 gives 1.
      pose.glow = std::min(1.0, 0.25 + t);
      pose.armFront = 60;
      pose.armBack = -60;
      break;
  }
  if (look.pixel) {
    // Pixel figures move in whole native pixels.
    const double unit = 360.0 / look.height;
    // For a look 60 high the unit is 6, so a bob of 10 becomes round(1.67) * 6 = 12. Other fields,
    // such as lean and the arm angles, are left as they are.
    pose.bob = std::round(pose.bob / unit) * unit;
    pose.shakeX = std::round(pose.shakeX / unit) * unit;
  }
  return pose;
}

namespace {

// The stage row every drawn character's feet stand on.
constexpr double kFloorY = 830;

// Chooses per animation, since one atlas can hold two looks. The partner flag changes the look for
// ostrel alone; planFrame() keeps a pointer to the result, so the looks must outlive the plans.
const CharacterLook& lookFor(const CharacterAtlas& atlas, const AnimSpec& anim) {
  const CharacterLook& base = lookOf(atlas.look);
  return anim.partner && atlas.look == "ostrel" ? lookOf("ostrel-angry") : base;
}

// Measuring and painting both get their poses here, so the box is sized for the same poses that
// are painted later.
Pose framePose(const CharacterAtlas& atlas, const AnimSpec& anim, int frame) {
  Pose pose = poseFor(lookFor(atlas, anim), anim, frame);
  // In a group figure the partner's animations lean the pair toward the other side.
  if (!lookOf(atlas.look).members.empty() && anim.partner) pose.lean += 4;
  return pose;
}

// How far a pose reaches from its anchor (the feet), in pixels.
struct PoseReach {
  double left = 0, right = 0, up = 0, down = 0;
};

// Paints the pose small (drawn figures at a quarter of their size) and reads
// the rows and columns its pixels reach.
PoseReach measurePose(const CharacterLook& look, const Pose& pose) {
  // Drawn figures are measured at a quarter of their size, which means a sixteenth of the pixels.
  // A look 360 high gets a canvas of 368 x 278 with the feet at (184, 194.6), leaving more room
  // above than below.
  const double shrink = look.pixel ? 1 : 4;
  const double size = look.height;
  const int width = static_cast<int>(std::ceil(size * 4 / shrink)) + 8;
  const int height = static_cast<int>(std::ceil(size * 3 / shrink)) + 8;
  const double ax = width / 2.0, ay = height * 0.7;
  auto bitmap = renderArt(width, height, [&](Pen& pen) {
    pen.translate(ax, ay);
    pen.scale(1 / shrink, 1 / shrink);
    paintFigure(pen, look, pose, 0, 0);
  }, 1);
  // Starts inverted, so a pose that paints nothing leaves maxX at -1 and returns a reach of zero.
  int minX = width, maxX = -1, minY = height, maxY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((bitmap->getPixel32(x, y) >> 24) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  PoseReach reach;
  if (maxX < 0) return reach;
  // Scales back to full size. With ax at 184 and minX at 100 the reach is 84 * 4 = 336; the + 1 on
  // the far sides counts the last pixel's full width. For drawn figures the result is coarse to
  // about 4 pixels, and measureBox() adds a margin of 10 on top.
  reach.left = (ax - minX) * shrink;
  reach.right = (maxX + 1 - ax) * shrink;
  reach.up = (ay - minY) * shrink;
  reach.down = (maxY + 1 - ay) * shrink;
  return reach;
}

// Finds one box for all frames of an atlas, by taking the largest reach on each side over all
// animations after shifting by their offsets. A change to one offset can therefore move the anchor
// of the whole atlas.
CharacterBox measureBox(const CharacterAtlas& atlas) {
  const bool pixel = lookOf(atlas.look).pixel;
  const double pixelScale = pixel ? 6.0 : 1.0;
  const double margin = pixel ? 2 : 10;
  PoseReach need;
  std::map<std::string, PoseReach> measured;
  for (const AnimSpec& anim : atlas.anims) {
    // Offsets are divided by 6 for pixel looks and rounded, so the anchor moves by whole pixels:
    // -37 becomes -6. planFrame() must use the same rounding, or a figure could pass the box's
    // edge.
    const double ox = std::round(anim.ox / pixelScale), oy = std::round(anim.oy / pixelScale);
    for (int f = 0; f < anim.frames; ++f) {
      const CharacterLook& look = lookFor(atlas, anim);
      const Pose pose = framePose(atlas, anim, f);
      const std::string key = poseKey(look, pose);
      auto found = measured.find(key);
      if (found == measured.end()) found = measured.emplace(key, measurePose(look, pose)).first;
      const PoseReach& reach = found->second;
      // The frame's anchor moves by the offset, so the offset eats into the room on one side.
      need.left = std::max(need.left, reach.left - ox);
      // An ox of -29 moves the body left, so it needs 29 more on the left and 29 less on the
      // right.
      need.right = std::max(need.right, reach.right + ox);
      need.up = std::max(need.up, reach.up - oy);
      need.down = std::max(need.down, reach.down + oy);
    }
  }
  CharacterBox box;
  box.anchorX = std::ceil(need.left + margin);
  box.anchorY = std::ceil(need.up + margin);
  // Can only increase anchorY, so a figure taller than its floor distance still keeps its room at
  // the top. It has to come before the height, which is counted from the final anchor.
  if (atlas.standY >= 0) box.anchorY = std::max(box.anchorY, kFloorY - atlas.standY);
  box.width = static_cast<int>(std::ceil(box.anchorX + need.right + margin));
  box.height = static_cast<int>(std::ceil(box.anchorY + need.down + margin));
  box.left = box.anchorX;
  box.top = box.anchorY;
  box.right = box.width - box.anchorX;
  box.bottom = box.height - box.anchorY;
  return box;
}

}  // namespace

CharacterBox characterBox(const CharacterAtlas& atlas) {
  // Atlases are filled on several threads; each box is measured once.
  static std::mutex mutex;
  static std::map<std::string, CharacterBox> boxes;
  // Boxes are kept by library and key, so this pair must be unique among atlases.
  const std::string name = atlas.library + ":" + atlas.key;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = boxes.find(name);
    if (found != boxes.end()) return found->second;
  }
  // Measures with the lock released, so other threads can fetch boxes meanwhile. The result
  // depends on the atlas alone, so storing it again would put back the same values.
  const CharacterBox box = measureBox(atlas);
  std::lock_guard<std::mutex> lock(mutex);
  boxes[name] = box;
  return box;
}

namespace {

struct FramePlan {
  const CharacterLook* look;
  Pose pose;
  double anchorX, anchorY;
};

FramePlan planFrame(const CharacterAtlas& atlas, const AnimSpec& anim, int frame) {
  const CharacterLook& look = lookFor(atlas, anim);
  const CharacterBox box = characterBox(atlas);
  const double pixelScale = look.pixel ? 6.0 : 1.0;
  FramePlan plan{&look, framePose(atlas, anim, frame), 0, 0};
  // The anchor moves by the animation's draw offset, so after the game
  // subtracts that offset the body is where the zero-offset frames put it.
  plan.anchorX = box.anchorX + std::round(anim.ox / pixelScale);
  // For a drawn look, an offset of (-29, 27) puts the feet 29 pixels left of and 27 below the
  // box's own anchor.
  plan.anchorY = box.anchorY + std::round(anim.oy / pixelScale);
  return plan;
}

std::string planKey(const FramePlan& p) {
  char anchor[64];
  // The anchor belongs in the key because the same pose at another offset is a different picture.
  std::snprintf(anchor, sizeof anchor, "|%.2f|%.2f", p.anchorX, p.anchorY);
  return poseKey(*p.look, p.pose) + anchor;
}

rt::Ref<display::BitmapData> paintPlan(const CharacterAtlas& atlas, const FramePlan& plan) {
  // Each frame of an atlas is painted at the size of its one box, so the full frame size is the
  // same throughout.
  const CharacterBox box = characterBox(atlas);
  return renderArt(box.width, box.height,
                   [&](Pen& pen) { paintFigure(pen, *plan.look, plan.pose, plan.anchorX, plan.anchorY); },
                   plan.look->pixel ? 1 : 2);
}

}  // namespace

rt::Ref<display::BitmapData> paintCharacterFrame(const CharacterAtlas& atlas, const AnimSpec& anim, int frame) {
  return paintPlan(atlas, planFrame(atlas, anim, frame));
}

void fillCharacterAtlas(const CharacterAtlas& atlas, AtlasSheet& sheet) {
  // Held poses repeat across frames: each distinct one is painted once.
  std::map<std::string, rt::Ref<display::BitmapData>> painted;
  for (const AnimSpec& anim : atlas.anims) {
    for (int f = 0; f < anim.frames; ++f) {
      FramePlan plan = planFrame(atlas, anim, f);
      // operator[] adds an empty entry for a new key and the reference fills it in place. Repeated
      // poses add the same bitmap under several names, which the sheet merges when packed.
      auto& bitmap = painted[planKey(plan)];
      if (!bitmap) bitmap = paintPlan(atlas, plan);
      sheet.add(frameName(anim.prefix, f), bitmap);
    }
  }
}

namespace {

// The losing face, when there is one, goes to cell + 1; `single` rows have the normal face alone,
// so the next row may use the following cell.
struct IconRow {
  std::string look;
  int cell;
  bool single;
};

// Cells of the icon grid, ten columns of 150 px, first the normal face and
// then the losing one.
const std::vector<IconRow>& iconRows() {
  static const std::vector<IconRow> rows = {
      {"zov", 0, false},      {"fenwit", 2, false}, {"dremm", 4, false},  {"tibba", 6, false},
      {"korvash", 8, false},  {"face", 10, false},  {"tolp", 12, false},  {"zov-old", 14, false},
      {"duv", 16, true},      {"hoskels-christmas", 17, false},         {"grumlet", 19, false},
      {"zov-pixel", 21, true}, {"ostrel", 22, true}, {"pallix", 23, true}, {"pello", 24, false},
  };
  return rows;
}

rt::Ref<display::BitmapData> iconGrid() {
  // Ten columns by three rows of 150 pixels, room for cells 0 to 29; the table uses cells up to
  // 25.
  auto grid = rt::make<display::BitmapData>(1500, 450, true, 0u);
  for (const IconRow& row : iconRows()) {
    const CharacterLook& look = lookOf(row.look);
    for (int losing = 0; losing < (row.single ? 1 : 2); ++losing) {
      Pose pose;
      pose.mouth = losing ? Mouth::Frown : Mouth::Grin;
      pose.eyes = losing ? Eyes::Sad : Eyes::Open;
      pose.headTilt = losing ? 8 : 0;
      rt::Ref<display::BitmapData> cell;
      if (look.pixel) {
        // Drawn at 25 px and scaled x6 without smoothing.
        auto small = renderArt(25, 25, [&](Pen& pen) { paintHead(pen, look, pose, 12.5, 13, 24); }, 1);
        cell = scaledNearest(*small, 6);
      } else {
        cell = renderArt(150, 150, [&](Pen& pen) { paintHead(pen, look, pose, 75, 78, 140); }, 2);
      }
      // Cells count along rows of ten, so a pair can wrap: grumlet's normal face at 19 lands at
      // (1350, 150) and its losing one at 20 lands at (0, 300).
      const int index = row.cell + losing;
      grid->copyPixels(*cell, display::Rectangle(0, 0, 150, 150), display::Point((index % 10) * 150, (index / 10) * 150));
    }
  }
  return grid;
}

}  // namespace

std::vector<PackJob> characterJobs() {
  std::vector<PackJob> jobs;
  for (const CharacterAtlas& atlas : characterAtlases()) {
    PackJob job = atlasJob(atlas.library, atlas.key, [&atlas](AtlasSheet& sheet) { fillCharacterAtlas(atlas, sheet); },
                           atlas.packerText);
    // The generator sorts its jobs by falling cost before running them, so a high value puts the
    // atlases near the front.
    job.cost = 10;
    jobs.push_back(job);
  }
  jobs.push_back(imageJob("default", "iconGrid", iconGrid));
  return jobs;
}

}  // namespace assetpack

#pragma once
// The character atlases as data: which look, which animations with which
// frame prefixes, frame counts and draw offsets.
#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "tools/assetpack/AtlasSheet.h"
#include "tools/assetpack/CharacterPainter.h"

namespace assetpack {

enum class Act { Idle, Sing, Miss, Hey, Cheer, Scared, Sad, Dance, HairBlow, HairFall, Die, DeadLoop, DeadConfirm };

struct AnimSpec {
  std::string prefix;  // frames are prefix + four digits, 0000 up
  Act act = Act::Idle;
  int dir = 0;         // sing direction on screen: 0 up, 1 down, 2 left, 3 right
  int frames = 1;
  double ox = 0, oy = 0;  // the draw offset the game registers for it
  bool partner = false;   // drawn with the atlas's second look or singer
};

struct CharacterAtlas {
  std::string library;
  std::string key;  // image key, "characters/…"
  std::string look;
  std::vector<AnimSpec> anims;
  bool packerText = false;
  // The stage row the game places the frames' top at, when it places the
  // character on the stage floor (negative: no floor to stand on).
  double standY = -1;
};

// Frame size and where the anchor of a zero-offset animation sits in it,
// measured from the painted poses so that no frame cuts its figure.
struct CharacterBox {
  double left = 0, right = 0, top = 0, bottom = 0;
  double anchorX = 0, anchorY = 0;
  int width = 0, height = 0;
};

const std::vector<CharacterAtlas>& characterAtlases();
Pose poseFor(const CharacterLook& look, const AnimSpec& anim, int frame);
CharacterBox characterBox(const CharacterAtlas& atlas);
rt::Ref<display::BitmapData> paintCharacterFrame(const CharacterAtlas& atlas, const AnimSpec& anim, int frame);
void fillCharacterAtlas(const CharacterAtlas& atlas, AtlasSheet& sheet);

}  // namespace assetpack

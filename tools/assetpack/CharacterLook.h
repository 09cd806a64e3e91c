#pragma once
// How each figure looks: proportions, palette, hair, face and extras. Every
// character is drawn by one painter from these numbers, so a new figure is a
// new row, not new code.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetpack {

enum class Hair { Spiky, Long, Bun, Cap, Beanie, Bald, Horns, Bob, Mohawk, Curly };
enum class Extra { None, Scarf, Glasses, Bow, Beard, Speaker, Crown, Antenna, Cape };
enum class Build { Small, Slim, Round, Tall, Stout };

struct CharacterLook {
  std::string name;  // a drawing name; several ids may share a look
  Build build = Build::Slim;
  double height = 360;  // feet to crown, in frame pixels (native pixels for pixel art)
  uint32_t skin = 0xFFF2C49Bu;
  uint32_t hair = 0xFF3A2A20u;
  uint32_t top = 0xFF3060C0u;     // shirt / jacket
  uint32_t bottom = 0xFF202838u;  // trousers / skirt
  uint32_t shoes = 0xFFE04040u;
  uint32_t accent = 0xFFFFD040u;
  uint32_t eyes = 0xFF101018u;
  Hair hairStyle = Hair::Spiky;
  std::vector<Extra> extras;
  bool skirt = false;
  bool facingLeft = false;
  // Pixel art: drawn at `height` native pixels with no smoothing and shown x6.
  bool pixel = false;
  // A group figure (two singers in one sprite): member looks and their x
  // offsets from the anchor, in units of this look's height.
  std::vector<std::pair<std::string, double>> members;
};

// Looks by drawing name (e.g. "zov", "zov-car", "duv").
const CharacterLook& lookOf(const std::string& name);

}  // namespace assetpack

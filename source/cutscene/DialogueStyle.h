#pragma once
// The looks of the dialogue box, one per story song that has a dialogue:
// the box's atlas and animations, where it sits, the sound and music that
// come with it and which text layout it uses.
#include <optional>
#include <string>

namespace beatwick {

struct DialogueStyle {
  enum class Layout { Pixel, Edition };

  std::string atlas;
  std::optional<std::string> library;
  // "normalOpen" plays every frame of this prefix once; "normal" is frame
  // `normalIndex` of `normalPrefix`.
  std::string openPrefix;
  std::string normalPrefix;
  int normalIndex = 0;
  Layout layout = Layout::Pixel;
  // Played once when the box is built ("" for none).
  std::string openingSound;
  // Music started at volume 0 and faded in when the box is built, and faded
  // out when it closes ("" for none).
  std::string music;
  // The face drawn behind the box ("" for none).
  std::string face;

  // The style of a song (its name lower-cased), or null for a song without
  // a dialogue box.
  static const DialogueStyle* of(const std::string& song);
};

}  // namespace beatwick

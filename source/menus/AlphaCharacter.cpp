/*
 * Turns one character into an animated sprite by choosing a frame-name prefix in the shared atlas
 * and playing the animation found under it. The create methods differ in how they build that
 * prefix and then meet in playGlyph. Each updates the hitbox after the glyph is chosen, because
 * the line layout reads the sprite's width. construct has to run first, as it supplies the frames
 * the prefixes are looked up in.
 */
#include "source/menus/AlphaCharacter.h"

#include <cctype>

#include "brindlekit/animation/BkAnimationController.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

AlphaCharacter::AlphaCharacter(double x, double y) : BkSprite(x, y) {}

void AlphaCharacter::construct() {
  BkSprite::construct();
  // Every letter asks for the same atlas; the reader hands back the one
  // collection already built for its graphic.
  set_frames(Paths::getSparrowAtlas(ATLAS));
  set_antialiasing(true);
}

void AlphaCharacter::playGlyph(const std::string& letter, const std::string& prefix) {
  animation->addByPrefix(letter, prefix, FRAME_RATE);
  animation->play(std::string_view(letter));
}

void AlphaCharacter::createBold(const std::string& letter) {
  playGlyph(letter, upper(letter) + " bold");
  updateHitbox();
}

void AlphaCharacter::createLetter(const std::string& letter) {
  // Lowering changes only a capital, so a difference marks one.
  const bool capital = lower(letter) != letter;
  playGlyph(letter, letter + (capital ? " capital" : " lowercase"));
  updateHitbox();
  // Replaces the y given at construction and needs the fresh height: glyph bottoms line up at 110,
  // plus 60 per row. A height of 70 in row 1 gives 40, then 100.
  set_y(110 - height);
  set_y(y + row * 60);
}

void AlphaCharacter::createNumber(const std::string& letter) {
  playGlyph(letter, letter);
  updateHitbox();
}

std::string AlphaCharacter::symbolPrefix(std::string_view letter) {
  if (letter == " ") return "space";
  if (letter == "!") return "exclamation point";
  if (letter == "'") return "apostraphie";
  if (letter == ".") return "period";
  if (letter == "?") return "question mark";
  static constexpr std::string_view kSelfNamed[] = {"\"", "#", "$", "%", "&", "(", ")", "+", "-", "@", "^", "_"};
  for (std::string_view self : kSelfNamed) {
    if (letter == self) return std::string(self);
  }
  return "";
}

void AlphaCharacter::createSymbol(const std::string& letter) {
  const std::string prefix = symbolPrefix(letter);
  if (prefix.empty()) {
    blank = true;
    set_visible(false);
  } else {
    playGlyph(letter, prefix);
    if (letter == "." || letter == "_") set_y(y + 50);
  }
  updateHitbox();
}

}  // namespace beatwick

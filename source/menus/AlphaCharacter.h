#pragma once
// One letter of sprite-letter text: a sprite cut from the "alphabet" atlas
// that plays the looping animation of its character. The create operations
// pick the frame-name prefix by kind (bold, plain lower or upper case, digit,
// symbol); a symbol the atlas has no glyph for is drawn blank, with a fixed
// advance, rather than showing whatever frame happens to come first.
#include <cstdint>
#include <string>
#include <string_view>

#include "brindlekit/BkSprite.h"

namespace beatwick {

class AlphaCharacter : public brindlekit::BkSprite {
 public:
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view numbers = "1234567890";
  static constexpr std::string_view symbols = "|~#$%()*+-:;<=>@[]^_.,'!? ";
  static constexpr const char* ATLAS = "alphabet";
  static constexpr int32_t FRAME_RATE = 24;
  // The distance a blank glyph takes up in a line.
  static constexpr double BLANK_ADVANCE = 40;

  AlphaCharacter(double x, double y);
  void construct() override;

  void createBold(const std::string& letter);
  void createLetter(const std::string& letter);
  void createNumber(const std::string& letter);
  void createSymbol(const std::string& letter);

  // The frame-name prefix of a symbol, empty when the atlas has no glyph for it.
  static std::string symbolPrefix(std::string_view letter);
  // How far the next glyph of a line starts after this one's left edge.
  double advance() const { return blank ? BLANK_ADVANCE : width; }

  // The line of a typed text the letter belongs to.
  int32_t row = 0;
  // Drawn as nothing: a symbol without a glyph.
  bool blank = false;

 private:
  void playGlyph(const std::string& letter, const std::string& prefix);
};

}  // namespace beatwick

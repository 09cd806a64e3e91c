#pragma once
// Text drawn with sprite letters from the "alphabet" atlas: a sprite group
// with one AlphaCharacter per drawable character.
//
// Plain layout places every letter at once (letters a to z only; a run of
// spaces and hyphens between two letters is one 40-pixel gap). Typed layout
// adds one character per timer tick (letters, digits and symbols), with line
// feeds, and now and then a short voice blip. As a menu item the text glides
// each update towards the place its row distance from the selection gives.
//
// Letter positions are kept as offsets from the text's origin, so moving the
// text while it types keeps the line together. Destroying the text stops its
// typing.
#include <cstdint>
#include <string>
#include <vector>

#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/util/BkTimer.h"
#include "source/menus/AlphaCharacter.h"

namespace beatwick {

class Alphabet : public brindlekit::BkSpriteGroup {
 public:
  static constexpr double TYPE_INTERVAL = 0.05;
  static constexpr double PLAIN_GAP = 40;
  static constexpr double TYPED_GAP = 20;
  static constexpr double TYPED_SPACING = 3;
  static constexpr double TYPED_SHIFT = 90;
  static constexpr double TYPED_LINE = 55;
  static constexpr double VOICE_CHANCE = 40;

  Alphabet(double x, double y, std::string text = "", bool bold = false, bool typed = false);
  void construct() override;
  void destroy() override;
  ~Alphabet() override;

  void update(double elapsed) override;

  void addText();
  void startTypedText();
  void doSplitWords();

  // Where a menu row settles for its distance from the selected row.
  static double menuX(double targetY);
  // `rowScale`: the rows' distance apart in units of 120 pixels.
  static double menuY(double targetY, double rowScale = 1.3);

  std::string text;
  std::string _finalText;
  bool isBold = false;
  bool isMenuItem = false;
  double targetY = 0;
  // As a menu item: the rows' distance apart (see menuY), and the distances
  // from the selected row at which a row is drawn (beyond them it would
  // hang off the screen).
  double menuRowScale = 1.3;
  double menuShownFrom = -1e9;
  double menuShownTo = 1e9;
  // As a menu item: when above 0, the x that the row's right end settles at
  // most at (a long row further down the list moves left instead of running
  // off the screen).
  double menuRightEdge = 0;
  bool shownAtTarget() const { return targetY >= menuShownFrom && targetY <= menuShownTo; }
  double yMulti = 1;
  std::vector<std::string> splitWords;
  rt::Ref<AlphaCharacter> lastSprite;
  bool xPosResetted = false;
  bool lastWasSpace = false;
  std::vector<rt::Ref<AlphaCharacter>> listOAlphabets;

  // The running typed layout's timer; null when none runs.
  rt::Ref<brindlekit::BkTimer> typingTimer;

 private:
  struct TypedRun {
    size_t index = 0;
    double position = 0;
    int32_t row = 0;
  };
  void typeNext();
  void typeCharacter(const std::string& c);
  void stopTyping();
  // The right edge of the last letter, from the text's origin.
  double lastRightEdge() const;
  rt::Ref<AlphaCharacter> place(const rt::Ref<AlphaCharacter>& letter);

  bool typed_ = false;
  TypedRun run_;
};

}  // namespace beatwick

/*
 * Lays out a string as a row of AlphaCharacter sprites, either all at once or one by one on a
 * timer. Untyped text goes through addText, which draws letters only; typed text runs from
 * startTypedText through typeNext to typeCharacter, which also handles digits, symbols and line
 * breaks. Both paths split the text with doSplitWords and measure from lastSprite, so a new
 * letter's position must be worked out before place makes it the last one. A menu item is also
 * eased towards its slot on each update.
 */
#include "source/menus/Alphabet.h"

#include <algorithm>
#include <cctype>

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkUnicodeUtil.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

// A character of several UTF-8 bytes fails the size test, so accented letters do not count as
// letters here.
bool isLetter(const std::string& c) {
  if (c.size() != 1) return false;
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
  return AlphaCharacter::alphabet.find(lower) != std::string_view::npos;
}

bool contains(std::string_view set, const std::string& c) { return c.size() == 1 && set.find(c[0]) != std::string_view::npos; }

}  // namespace

Alphabet::Alphabet(double x, double y, std::string text, bool bold, bool typed)
    : BkSpriteGroup(x, y), text(text), _finalText(std::move(text)), isBold(bold), typed_(typed) {}

void Alphabet::construct() {
  BkSpriteGroup::construct();
  if (text.empty()) return;
  if (typed_) {
    startTypedText();
  } else {
    addText();
  }
}

Alphabet::~Alphabet() { stopTyping(); }

void Alphabet::destroy() {
  stopTyping();
  lastSprite = nullptr;
  listOAlphabets.clear();
  BkSpriteGroup::destroy();
}

// The timer's callback holds a bare this, so the timer is cancelled and its callback dropped
// before the object goes away. Clearing the pointer makes a second call harmless, as when destroy
// is followed by the destructor.
void Alphabet::stopTyping() {
  if (!typingTimer) return;
  typingTimer->cancel();
  typingTimer->onComplete = nullptr;
  typingTimer = nullptr;
}

void Alphabet::doSplitWords() {
  splitWords.clear();
  const std::string_view all(_finalText);
  // Steps by whole UTF-8 sequences so that no character is cut in two; each length has to be at
  // least 1 for the loop to end.
  for (size_t at = 0; at < all.size();) {
    const size_t length = brindlekit::BkUnicodeUtil::sequenceLength(all, at);
    splitWords.emplace_back(all.substr(at, length));
    at += length;
  }
}

// Taking off the group's x turns the sprite's position into one within the group: group at 100,
// letter at 140, advance 30 gives 70. Needs a lastSprite.
double Alphabet::lastRightEdge() const { return lastSprite->x - x + lastSprite->advance(); }

rt::Ref<AlphaCharacter> Alphabet::place(const rt::Ref<AlphaCharacter>& letter) {
  add(letter);
  lastSprite = letter;
  return letter;
}

void Alphabet::addText() {
  doSplitWords();
  double position = 0;
  for (const std::string& c : splitWords) {
    // A space or hyphen draws nothing here and only leaves this flag, so several in a row still
    // make a single gap.
    if (c == " " || c == "-") lastWasSpace = true;
    if (!isLetter(c)) continue;
    if (lastSprite) position = lastRightEdge();
    if (lastWasSpace) {
      position += PLAIN_GAP;
      lastWasSpace = false;
    }
    auto letter = rt::make<AlphaCharacter>(position, 0);
    listOAlphabets.push_back(letter);
    if (isBold) {
      letter->createBold(c);
    } else {
      letter->createLetter(c);
    }
    place(letter);
  }
}

void Alphabet::startTypedText() {
  stopTyping();
  // Takes the text afresh, so a change made to it since construction is what gets typed.
  _finalText = text;
  doSplitWords();
  run_ = TypedRun{};
  if (splitWords.empty()) return;
  typingTimer = rt::make<brindlekit::BkTimer>();
  typingTimer->start(TYPE_INTERVAL, [this](brindlekit::BkTimer*) { typeNext(); },
                     static_cast<int32_t>(splitWords.size()));
}

// The timer counts one loop per interval; a step long enough to count more
// than one still types one character per loop, so no character is lost.
void Alphabet::typeNext() {
  if (!typingTimer) return;
  brindlekit::BkTimer* timer = typingTimer.get();
  // Catches up after a long step: with 3 loops counted and index 1, characters 1 and 2 are typed
  // now. The cap keeps the index inside splitWords.
  const size_t due = std::min<size_t>(static_cast<size_t>(timer->get_elapsedLoops()), splitWords.size());
  while (run_.index < due) {
    typeCharacter(splitWords[run_.index]);
    ++run_.index;
  }
  if (timer->finished || run_.index >= splitWords.size()) {
    typingTimer->onComplete = nullptr;
    typingTimer = nullptr;
    return;
  }
  // Draws a new wait for each loop so the typing has an uneven rhythm.
  timer->time = brindlekit::BkG::random ? brindlekit::BkG::random->float_(0.04, 0.09) : TYPE_INTERVAL;
}

void Alphabet::typeCharacter(const std::string& c) {
  if (c == "\n") {
    yMulti += 1;
    // Keeps the first glyph of the new line from being pushed right by the width of the last glyph
    // on the old one.
    xPosResetted = true;
    run_.position = 0;
    run_.row += 1;
  }
  if (c == " ") lastWasSpace = true;
  const bool number = contains(AlphaCharacter::numbers, c);
  const bool symbol = contains(AlphaCharacter::symbols, c);
  // A line break stops here after moving the position. A space goes on, since it is among the
  // symbols, and so gets a sprite as well as the gap.
  if (!isLetter(c) && !number && !symbol) return;

  if (lastSprite && !xPosResetted) {
    lastSprite->updateHitbox();
    run_.position += lastSprite->advance() + TYPED_SPACING;
  } else {
    xPosResetted = false;
  }
  if (lastWasSpace) {
    run_.position += TYPED_GAP;
    lastWasSpace = false;
  }
  auto letter = rt::make<AlphaCharacter>(run_.position, TYPED_LINE * yMulti);
  listOAlphabets.push_back(letter);
  letter->row = run_.row;
  if (isBold) {
    letter->createBold(c);
  } else {
    if (number) {
      letter->createNumber(c);
    } else if (symbol) {
      letter->createSymbol(c);
    } else {
      letter->createLetter(c);
    }
    // Moves only the drawn glyph: run_.position is left alone, so the shift does not add up along
    // the line.
    letter->set_x(letter->x + TYPED_SHIFT);
  }
  if (brindlekit::BkG::random && brindlekit::BkG::random->float_(0, 100) < VOICE_CHANCE && brindlekit::BkG::sound) {
    brindlekit::BkG::sound->play(Paths::sound("DUV_" + std::to_string(brindlekit::BkG::random->int_(1, 4))));
  }
  place(letter);
}

// Rows lie 120 times rowScale apart around 0.48 of the screen height: target 2 at scale 1.3 and
// height 720 gives 312 + 345.6 = 657.6.
double Alphabet::menuY(double targetY, double rowScale) {
  const double scaledY = brindlekit::BkMath::remapToRange(targetY, 0, 1, 0, rowScale);
  return scaledY * 120 + 0.48 * brindlekit::BkG::height;
}

double Alphabet::menuX(double targetY) { return targetY * 20 + 90; }

void Alphabet::update(double elapsed) {
  if (isMenuItem) {
    // Each update closes 30 percent of the remaining distance, so from 0 towards 100 the item goes
    // to 30, 51, then 65.7.
    set_y(y + (menuY(targetY, menuRowScale) - y) * 0.3);
    double settleX = menuX(targetY);
    // Pulls a wide item left so that it settles with its right edge on the limit; a limit of 0 or
    // less turns this off.
    if (menuRightEdge > 0) settleX = std::min(settleX, menuRightEdge - get_width());
    set_x(x + (settleX - x) * 0.3);
    set_visible(shownAtTarget());
  }
  BkSpriteGroup::update(elapsed);
}

}  // namespace beatwick

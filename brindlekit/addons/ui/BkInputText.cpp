#include "brindlekit/addons/ui/BkInputText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkUnicodeUtil.h"
#include "display/Stage.h"
#include "display/events/KeyboardEvent.h"
#include "runtime/AnonObject.h"
#include "display/events/TextEvent.h"
#include "display/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Regex.h"

namespace brindlekit {

namespace {

// Engine key codes of the keys the field handles itself.
constexpr uint32_t KEY_BACKSPACE = 8;
constexpr uint32_t KEY_ENTER = 13;
constexpr uint32_t KEY_SHIFT = 16;
constexpr uint32_t KEY_CONTROL = 17;
constexpr uint32_t KEY_ESCAPE = 27;
constexpr uint32_t KEY_END = 35;
constexpr uint32_t KEY_HOME = 36;
constexpr uint32_t KEY_LEFT = 37;
constexpr uint32_t KEY_RIGHT = 39;
constexpr uint32_t KEY_DELETE = 46;
constexpr uint32_t KEY_BACKSLASH = 220;

// The bytes of the character at `at`; a plain ASCII byte without a call,
// since walks over a long text go through this once a character.
inline size_t charLength(const std::string& text, size_t at) {
  return static_cast<unsigned char>(text[at]) < 0x80 ? 1 : BkUnicodeUtil::sequenceLength(text, at);
}

// Line breaks are ASCII: a byte that is one is a whole character.
inline bool isLineBreakByte(char byte) { return byte == '\n' || byte == '\r'; }

// The byte offset of character `index` (clamped to the text), counted from
// the byte `from` (a character's start).
size_t byteOffset(const std::string& text, int32_t index, size_t from = 0) {
  return BkUnicodeUtil::byteOffset(text, index, from);
}

}  // namespace

BkInputText::BkInputText(double x, double y, double width, std::optional<std::string> text, int32_t size,
                         uint32_t textColor, uint32_t backgroundColor, bool embeddedFont)
    // The text is set once the field is built (as its own lines and view
    // show it): made with the whole text, the picture would be as large as
    // that text laid out, and stay that large.
    : BkText(x, y, width, std::string(), size, embeddedFont),
      initialTextColor_(textColor),
      initialBackground_(backgroundColor),
      initialText_(text.value_or(std::string())) {}

BkInputText::~BkInputText() { stopListening(); }

void BkInputText::construct() {
  BkText::construct();
  const std::string initial = std::move(initialText_);
  initialText_.clear();
  set_backgroundColor(initialBackground_);
  background = initialBackground_ != 0;
  set_color(initialTextColor_);
  caretColor = initialTextColor_;
  dirty = true;
  caret = rt::make<BkSprite>();
  caret->makeGraphic(caretWidth, get_size() + 2);
  _caretTimer = rt::make<BkTimer>();
  set_caretIndex(0);
  set_hasFocus(false);
  if (background) {
    fieldBorderSprite = rt::make<BkSprite>(x, y);
    backgroundSprite = rt::make<BkSprite>(x, y);
  }
  set_lines(1);
  if (display::Stage* stage = BkG::get_stage()) {
    stage_ = rt::refOf(stage);
    keyListener_ = stage->addEventListener(display::KeyboardEvent::KEY_DOWN, [this](display::Event& event) {
      auto& key = static_cast<display::KeyboardEvent&>(event);
      onKeyDown(key.keyCode, key.charCode, key.ctrlKey || key.altKey);
    });
    textListener_ = stage->addEventListener(display::TextEvent::TEXT_INPUT, [this](display::Event& event) {
      onTextInput(static_cast<display::TextEvent&>(event).text);
    });
  }
  set_text(initial);
  refreshLook();
}

void BkInputText::stopListening() {
  if (!stage_) return;
  stage_->removeEventListener(display::KeyboardEvent::KEY_DOWN, keyListener_);
  stage_->removeEventListener(display::TextEvent::TEXT_INPUT, textListener_);
  stage_ = nullptr;
}

void BkInputText::destroy() {
  stopListening();
  if (_caretTimer) _caretTimer->cancel();
  for (rt::Ref<BkSprite>* sprite : {&backgroundSprite, &fieldBorderSprite, &caret}) {
    if (*sprite) (*sprite)->destroy();
    *sprite = nullptr;
  }
  callback = nullptr;
  focusGained = nullptr;
  focusLost = nullptr;
  _charBoundaries.clear();
  _hasCharBoundaries = false;
  BkText::destroy();
}

void BkInputText::onChange(const std::string& action) {
  if (callback) callback(text, action);
}

int32_t BkInputText::measuredLength() const {
  // One box per character of the shown text, which has as many characters as the text.
  return textField && _hasCharBoundaries ? static_cast<int32_t>(_charBoundaries.size()) : get_length();
}

int32_t BkInputText::get_length() const { return BkUnicodeUtil::uLength(text); }

// ---------------------------------------------------------------- keys

namespace {

// Tab, escape, delete and the other control characters are keys, not text:
// hidden in a field, they would end up in names and files.
bool isControlCharacter(uint32_t code) { return code < 0x20 || code == 0x7F; }

// The control characters U+0080 to U+009F, which composed text could carry: C2 80 to C2 9F.
bool isEncodedControlCharacter(const std::string& utf8, size_t at, size_t length) {
  return length == 2 && static_cast<unsigned char>(utf8[at]) == 0xC2 &&
         static_cast<unsigned char>(utf8[at + 1]) < 0xA0;
}

}  // namespace

void BkInputText::onKeyDown(uint32_t keyCode, uint32_t charCode, bool commandHeld) {
  if (!hasFocus) return;
  // Counted only by the keys that need it: a long text's characters are many.
  const auto length = [this] { return get_length(); };
  switch (keyCode) {
    case KEY_SHIFT:
    case KEY_CONTROL:
    case KEY_ESCAPE:
    case KEY_BACKSLASH:
      return;
    case KEY_LEFT:
      if (caretIndex > 0) set_caretIndex(caretIndex - 1);
      set_text(text);
      return;
    case KEY_RIGHT:
      if (caretIndex < length()) set_caretIndex(caretIndex + 1);
      set_text(text);
      return;
    case KEY_END:
      set_caretIndex(length());
      set_text(text);
      return;
    case KEY_HOME:
      set_caretIndex(0);
      set_text(text);
      return;
    case KEY_BACKSPACE:
      if (caretIndex > 0) {
        set_caretIndex(caretIndex - 1);
        removeCharacterAt(caretIndex);
        onChange(BACKSPACE_ACTION);
      }
      return;
    case KEY_DELETE:
      if (caretIndex >= 0 && caretIndex < length()) {
        removeCharacterAt(caretIndex);
        onChange(DELETE_ACTION);
      }
      return;
    case KEY_ENTER:
      onChange(ENTER_ACTION);
      return;
    default:
      // With CONTROL or ALT held a letter is a command (undo, a menu), never text.
      if (charCode == 0 || commandHeld || isControlCharacter(charCode)) return;
      insertTyped(BkUnicodeUtil::encode(static_cast<int32_t>(charCode)));
  }
}

void BkInputText::onTextInput(const std::string& utf8) {
  if (!hasFocus) return;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = BkUnicodeUtil::sequenceLength(utf8, at);
    // ASCII arrives with its key's character code; a byte that is no whole
    // character (a stray or cut-off piece of one) is dropped.
    if (length > 1 && !isEncodedControlCharacter(utf8, at, length)) insertTyped(utf8.substr(at, length));
    at += length;
  }
}

void BkInputText::insertTyped(const std::string& character) {
  const std::string result = filter(character);
  if (result.empty()) return;
  // A limit of N takes N characters.
  if (maxLength > 0 && get_length() + BkUnicodeUtil::uLength(result) > maxLength) return;
  const int32_t at = caretIndex < 0 ? get_length() : caretIndex;
  const size_t atByte = textByteOf(std::max(at, 0));
  set_caretIndex(at + 1);
  replaceInText(static_cast<size_t>(std::max(at, 0)), atByte, 0, result);
  set_caretIndex(caretIndex);
  onChange(INPUT_ACTION);
}

void BkInputText::removeCharacterAt(int32_t index) {
  const size_t from = textByteOf(index);
  const size_t to = byteOffset(text, 1, from);
  replaceInText(static_cast<size_t>(std::max(index, 0)), from, to - from, std::string());
  set_caretIndex(caretIndex);
}

std::string BkInputText::insertSubstring(const std::string& base, const std::string& insert, int32_t index) {
  const size_t at = byteOffset(base, std::max(index, 0));
  return base.substr(0, at) + insert + base.substr(at);
}

std::string BkInputText::filter(const std::string& value) const {
  std::string result = value;
  if (forceCase == UPPER_CASE) {
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (forceCase == LOWER_CASE) {
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  switch (filterMode) {
    case NO_FILTER: return result;
    case ONLY_ALPHA: return rt::Regex("[^a-zA-Z]*", "g").replace(result, "");
    case ONLY_NUMERIC: return rt::Regex("[^0-9]*", "g").replace(result, "");
    case ONLY_ALPHANUMERIC: return rt::Regex("[^a-zA-Z0-9]*", "g").replace(result, "");
    case CUSTOM_FILTER: return customFilterPattern ? customFilterPattern->replace(result, "") : result;
    default: throw rt::Error("BkInputText: Unknown filterMode (" + std::to_string(filterMode) + ")");
  }
}

// ---------------------------------------------------------------- measuring

const std::string& BkInputText::shownText() {
  if (!passwordMode_) return text;
  stars_.assign(static_cast<size_t>(get_length()), '*');
  return stars_;
}

size_t BkInputText::shownByteOf(const std::string& shown, size_t index) const {
  if (passwordMode_) return std::min(index, shown.size());  // a star is one byte
  if (lastEdit_.bytes > shown.size()) return byteOffset(shown, static_cast<int32_t>(index));
  // From the last edit's place or the last key's, whichever is nearer (the
  // caret is usually near one), either way.
  size_t chars = lastEdit_.chars, bytes = lastEdit_.bytes;
  const auto distance = [index](size_t from) { return from > index ? from - index : index - from; };
  if (keyPlace_.known && keyPlace_.bytes <= shown.size() && distance(keyPlace_.chars) < distance(chars)) {
    chars = keyPlace_.chars;
    bytes = keyPlace_.bytes;
  }
  if (index < distance(chars)) return byteOffset(shown, static_cast<int32_t>(index));  // the start is nearer
  return BkUnicodeUtil::byteOffsetNear(shown, index, chars, bytes);
}

size_t BkInputText::textByteOf(int32_t index) const {
  if (passwordMode_) return byteOffset(text, index);  // the place is one in the stars
  return shownByteOf(text, static_cast<size_t>(std::max(index, 0)));
}

void BkInputText::prepareCharBoundaries(int32_t count) {
  _charBoundaries.assignEmpty(static_cast<size_t>(std::max(count, 0)));
  _hasCharBoundaries = true;
}

namespace {

// The start both texts share in whole characters (as the text counts them:
// a stray or cut-off byte is a character of its own): its bytes and its characters.
// Bytes compared at a time while looking for where two long texts differ.
constexpr size_t kCompareBlock = 64;

// The bytes `a` and `b` share from their starts, of the first `most`.
size_t sameLeadingBytes(const char* a, const char* b, size_t most) {
  size_t same = 0;
  while (same + kCompareBlock <= most && std::memcmp(a + same, b + same, kCompareBlock) == 0) same += kCompareBlock;
  while (same < most && a[same] == b[same]) ++same;
  return same;
}

// The bytes the texts share at their ends, of the last `most`.
size_t sameTrailingBytes(const std::string& a, const std::string& b, size_t most) {
  size_t same = 0;
  while (same + kCompareBlock <= most &&
         std::memcmp(a.data() + a.size() - same - kCompareBlock, b.data() + b.size() - same - kCompareBlock,
                     kCompareBlock) == 0) {
    same += kCompareBlock;
  }
  while (same < most && a[a.size() - 1 - same] == b[b.size() - 1 - same]) ++same;
  return same;
}

// `knownBytes` starts character `knownChars` of `a`: counting starts there
// when the texts are the same before it.
// The first `sameBytes` bytes are known to be the same (an edit made after them).
size_t sharedStart(const std::string& a, const std::string& b, size_t& characters, size_t knownChars,
                   size_t knownBytes, size_t sameBytes) {
  const size_t most = std::min(a.size(), b.size());
  // The first byte that differs; the characters wholly before it are shared.
  const size_t skipped = std::min(sameBytes, most);
  const size_t differ = skipped + sameLeadingBytes(a.data() + skipped, b.data() + skipped, most - skipped);
  // Counting starts at the known place when it is before the difference.
  // At the difference itself the character before it may end otherwise in
  // the other text (a cut-off sequence completed): counting starts at the
  // byte before it that starts a character however the text is read (ASCII
  // or a lead byte, which no sequence holds past its first byte).
  size_t at = 0;
  characters = 0;
  if (knownBytes <= differ && knownBytes <= a.size()) {
    at = knownBytes;
    characters = knownChars;
    if (knownBytes == differ) {
      while (at > 0) {
        const auto byte = static_cast<unsigned char>(a[--at]);
        if (byte < 0x80 || byte >= 0xC0) break;
      }
      size_t back = 0;
      for (size_t walk = at; walk < knownBytes; ++back) walk += charLength(a, walk);
      if (back > characters) at = 0;  // a known place that is not one: counted from the start
      characters = at == 0 ? 0 : characters - back;
    }
  }
  while (at < most) {
    // Shared ASCII bytes are shared characters, a block at a time.
    const size_t run = BkUnicodeUtil::asciiRun(a, at, differ - at);
    at += run;
    characters += run;
    if (at >= most) break;
    const size_t length = charLength(a, at);
    if (at + length > differ || charLength(b, at) != length) break;
    at += length;
    ++characters;
  }
  return at;
}

// From `start` (a character start in both), the characters of `before` and
// of `after` up to where the rest of each is the same bytes, starting a
// character in both: the rest then splits into the same characters. Gives
// the bytes of that rest.
size_t sharedEnd(const std::string& before, const std::string& after, size_t start, size_t& oldCount,
                 size_t& newCount) {
  const size_t most = std::min(before.size(), after.size()) - start;
  const size_t sameBytes = sameTrailingBytes(before, after, most);
  size_t a = start, b = start;
  oldCount = newCount = 0;
  for (;;) {
    const size_t restA = before.size() - a, restB = after.size() - b;
    if (restA == restB && restA <= sameBytes) return restB;
    if (restA >= restB) {
      a += charLength(before, a);
      ++oldCount;
    } else {
      b += charLength(after, b);
      ++newCount;
    }
  }
}

}  // namespace

size_t BkInputText::takeSameLeadingBytes() {
  const size_t same = sameLeadingBytes_;
  sameLeadingBytes_ = 0;
  return same;
}

const std::string& BkInputText::set_text(const std::string& value) {
  lastScroll = scrollH_;
  if (!textField) return BkText::set_text(value);
  text = value;
  keyPlace_ = {};
  sameLeadingBytes_ = 0;
  measureText();
  return text;
}

void BkInputText::replaceInText(size_t atChar, size_t at, size_t bytes, const std::string& with) {
  if (!textField) {
    edited_.assign(text);  // a kept copy: an edit allocates nothing once it has grown
    edited_.replace(at, bytes, with);
    set_text(edited_);
    return;
  }
  // Edited in place, as set_text would set it: a long text is not copied for a key.
  lastScroll = scrollH_;
  // Past the text's end the caret's index may not be the end's; there the
  // last edit's place is the key's anyway.
  const bool inside = at < text.size();
  // The measured text is the text before this edit (as it is whenever the
  // last change came through set_text or here): the bytes before the edit
  // need no compare. Stars hide where the edit is.
  sameLeadingBytes_ = !passwordMode_ && measuredShown_.size() == text.size() ? at : 0;
  text.replace(at, bytes, with);
  keyPlace_ = {};
  if (inside) keyPlace_ = {atChar + static_cast<size_t>(BkUnicodeUtil::uLength(with)), at + with.size(), true};
  measureText();
}

void BkInputText::measureText() {
  laidOut_ = 0;
  stepped_ = 0;
  textField->forgetKeptLines();
  const std::string& shown = shownText();
  if (!measuredLook_.matches(*this)) {
    measuredLook_.take(*this);
    measuredShown_.clear();
    lastEdit_ = {};
    _charBoundaries.clear();
    lineHeight_ = 0;
    wrapValid_ = false;
    wrap_.clear();  // a single line has no wrapped lines to count
    noRoomRun_.known = false;
  }
  lastEdit_.measured = false;
  keptBoxesAroundEdit_ = false;
  const size_t oldBoxes = _charBoundaries.size();
  const size_t oldBytes = measuredShown_.size();
  measureChange(shown);
  sameLeadingBytes_ = 0;  // a measure that compared nothing leaves it for no other
  keepNoRoomRun(shown, oldBoxes, oldBytes);
  keepMeasuredShown(shown);
  onSetTextCheck();
}

void BkInputText::keepMeasuredShown(const std::string& shown) {
  if (!lastEdit_.measured || lastEdit_.bytes + lastEdit_.suffixBytes > measuredShown_.size()) {
    measuredShown_.assign(shown);
    return;
  }
  // Only the edited bytes: a long text is not copied for a key.
  const size_t middle = shown.size() - lastEdit_.bytes - lastEdit_.suffixBytes;
  measuredShown_.replace(lastEdit_.bytes, measuredShown_.size() - lastEdit_.bytes - lastEdit_.suffixBytes, shown,
                         lastEdit_.bytes, middle);
}

bool BkInputText::MeasuredLook::matches(const BkInputText& field) const {
  if (!valid || lines != field.lines) return false;
  // What places and sizes a character; the colour and the like do not.
  const display::TextFormat& now = field.textField->defaultTextFormatInPlace();
  return format.font == now.font && format.size == now.size && format.bold == now.bold &&
         format.italic == now.italic && format.letterSpacing == now.letterSpacing && format.leading == now.leading &&
         format.leftMargin == now.leftMargin && format.rightMargin == now.rightMargin && format.indent == now.indent;
}

void BkInputText::MeasuredLook::take(const BkInputText& field) {
  valid = true;
  lines = field.lines;
  format = field.textField->defaultTextFormatInPlace();
}

void BkInputText::remeasureIfRestyled() {
  if (textField && !measuredLook_.matches(*this)) set_text(text);
}

void BkInputText::measureChange(const std::string& shown) {
  const std::string& before = measuredShown_;
  if (lines > 1) {
    measureWrapped(shown);
    return;
  }
  // One line: a character's box is its advance after the ones before it (a
  // line break starts the next ones at the left again), so only what
  // changed is laid out and the rest of its line is moved along. An edit
  // costs the same in a long text as in a short one.
  size_t first = 0, oldCount = 0, newCount = 0;
  const size_t prefix = sharedStart(before, shown, first, lastEdit_.chars, lastEdit_.bytes, takeSameLeadingBytes());
  const size_t suffix = sharedEnd(before, shown, prefix, oldCount, newCount);
  lastEdit_ = {first, prefix, suffix, true};
  const bool keptAfter = first + oldCount < _charBoundaries.size();
  const double oldAfterX = keptAfter ? _charBoundaries[first + oldCount].x : 0;

  // The changed characters laid out on their own, as the field lays out its text.
  middle_.assign(shown, prefix, shown.size() - suffix - prefix);
  const display::TextLayout& layout = layoutAlone(middle_);
  _charBoundaries.replace(first, oldCount, newCount);
  _hasCharBoundaries = true;
  const bool breakBefore = prefix > 0 && isLineBreakByte(shown[prefix - 1]);
  const bool lastIsBreak = placeLaidOut(layout, first, newCount, breakBefore);
  if (!keptAfter) return;
  // The kept characters up to the first one after a line break move with
  // the edit; from there on they start at the left as they did.
  const size_t after = first + newCount;
  const size_t afterByte = shown.size() - suffix;
  const double dx = startOf(after, isLineBreakByte(shown[afterByte]), newCount > 0 ? lastIsBreak : breakBefore) - oldAfterX;
  if (dx == 0) return;
  size_t until = _charBoundaries.size();
  // A byte search each (a set of two searches byte by byte).
  const size_t breakByte = std::min(shown.find('\n', afterByte), shown.find('\r', afterByte));
  if (breakByte != std::string::npos) {
    const size_t pastBreaks = std::min(shown.find_first_not_of("\r\n", breakByte), shown.size());
    until = after + static_cast<size_t>(BkUnicodeUtil::uLength(std::string_view(shown).substr(afterByte, pastBreaks - afterByte)));
  }
  _charBoundaries.moveRange(after, until, dx, 0);
}

const display::TextLayout& BkInputText::layoutAlone(const std::string& value) {
  const display::TextLayout& layout = textField->layoutOfText(value);
  laidOut_ += static_cast<int64_t>(layout.laidOutCharacters());
  return layout;
}

void BkInputText::measureWrappedWhole(const std::string& shown) {
  lastEdit_ = {};
  const display::TextLayout& layout = layoutAlone(shown);
  prepareCharBoundaries(static_cast<int32_t>(layout.textLength()));
  wrap_.clear();
  for (const display::TextLayout::Line& line : layout.lines()) wrap_.push_back({line.begin, line.end, line.decidedBy});
  if (wrap_.empty()) wrap_.push_back({0, 0, 0});
  lineHeight_ = layout.lines().empty() ? 0 : layout.lines().front().metrics.height;
  boxesFromLayout(layout, 0, _charBoundaries.size(), 0);
  textField->keepPieceLines(layout.lines().size(), 0);  // the shown lines need not be laid out again
  wrapValid_ = true;
}

size_t BkInputText::lineOfChar(size_t index) const {
  if (index >= _charBoundaries.unmeasuredFrom()) _charBoundaries.measureAll();
  auto after = std::upper_bound(wrap_.begin(), wrap_.end(), index,
                                [](size_t i, const WrapLine& line) { return i < line.begin; });
  return after == wrap_.begin() ? 0 : static_cast<size_t>(after - wrap_.begin()) - 1;
}

void BkInputText::boxesFromLayout(const display::TextLayout& layout, size_t firstChar, size_t count,
                                  size_t firstLine) {
  const auto& glyphs = layout.glyphs();
  const auto& laidLines = layout.lines();
  const size_t boxes = _charBoundaries.size();
  const size_t most = firstChar < boxes ? std::min(count, boxes - firstChar) : 0;
  size_t g = 0;
  // A line holds the characters up to the next line's start (its break included).
  for (size_t line = 0; line < laidLines.size() && laidLines[line].begin < most; ++line) {
    const size_t past = line + 1 < laidLines.size() ? std::min(laidLines[line + 1].begin, most) : most;
    const double top = 2 + static_cast<double>(firstLine + line) * lineHeight_;
    const double lineX = laidLines[line].metrics.x;
    double end = 2;
    for (size_t i = laidLines[line].begin; i < past; ++i) {
      while (g < glyphs.size() && glyphs[g].charIndex < i) ++g;
      display::Rectangle& box = _charBoundaries.unchecked(firstChar + i);
      if (g < glyphs.size() && glyphs[g].charIndex == i) {
        // Places as the text has them unaligned: the caret adds the alignment itself.
        const double x = 2 + glyphs[g].x - lineX;
        box = display::Rectangle(x, top, glyphs[g].advance, lineHeight_);
        end = x + glyphs[g].advance;
      } else {
        box = display::Rectangle(end, top, 0, lineHeight_);  // a line break
      }
    }
  }
}

void BkInputText::measureWrapped(const std::string& shown) {
  // A paragraph's first line may be indented: a piece laid out on its own
  // would take the indent on every line, so such a field is measured whole.
  const std::optional<double>& indent = textField->defaultTextFormatInPlace().indent;
  if (!wrapValid_ || (indent && *indent != 0) || _charBoundaries.empty()) {
    measureWrappedWhole(shown);
    return;
  }
  size_t first = 0, oldCount = 0, newCount = 0;
  const size_t prefix =
      sharedStart(measuredShown_, shown, first, lastEdit_.chars, lastEdit_.bytes, takeSameLeadingBytes());
  lastEdit_ = {first, prefix, sharedEnd(measuredShown_, shown, prefix, oldCount, newCount), true};
  if (oldCount == 0 && newCount == 0) return;
  // An edit reaching the lines not wrapped yet wraps them first (from the text before it).
  if (first + oldCount > _charBoundaries.unmeasuredFrom()) _charBoundaries.measureAll();
  const size_t oldUnwrapped = _charBoundaries.unmeasuredFrom();
  const bool wasPartial = oldUnwrapped != BkCharBoxes::kAllMeasured;
  const size_t newLength = _charBoundaries.size() - oldCount + newCount;
  const auto delta = static_cast<std::ptrdiff_t>(newCount) - static_cast<std::ptrdiff_t>(oldCount);
  const auto byteDelta = static_cast<std::ptrdiff_t>(shown.size()) - static_cast<std::ptrdiff_t>(measuredShown_.size());
  const auto moved = [](size_t at, std::ptrdiff_t by) { return static_cast<size_t>(static_cast<std::ptrdiff_t>(at) + by); };
  // The lines before the edit's whose end an edited character decided (the
  // one before may take a word back from it; a word split over lines ends
  // the lines before it by its last piece).
  const size_t edited = lineOfChar(first);
  size_t from = edited;
  while (from > 0 && wrap_[from - 1].decidedBy >= first) --from;
  if (from == edited && editTakesNoRoom(shown, first, oldCount, newCount, edited)) {
    keepLinesAroundNoRoomEdit(first, oldCount, newCount, edited, delta, byteDelta);
    return;
  }
  const size_t start = wrap_[from].begin;
  const size_t editEnd = first + newCount;
  // The caret's line and the ones shown with it must be wrapped now; those
  // further on can wait.
  const size_t caret = caretIndex < 0 ? newLength : static_cast<size_t>(caretIndex);
  _charBoundaries.replace(first, oldCount, newCount);
  // Wraps pieces from `start` until a line after the edit starts where a
  // line started before it, each piece going on from the last line the one
  // before began. (A piece cut short ends in a line cut short, but where
  // each of its lines starts is where it starts in the whole text: the
  // line before it broke at a character inside the piece.) The first piece
  // reaches a little past where the line after the edited one starts now
  // if nothing moved.
  const size_t nextLineStart =
      edited + 1 < wrap_.size() && wrap_[edited + 1].begin >= first + oldCount ? moved(wrap_[edited + 1].begin, delta)
                                                                               : editEnd;
  size_t slack = std::max(nextLineStart, editEnd) - editEnd + 16;
  std::vector<WrapLine>& rewrapped = rewrapped_;
  rewrapped.clear();
  size_t pieceStart = start;
  size_t pieceByte = shownByteOf(shown, start);
  size_t resyncOld = wrap_.size();  // the first old line kept (moved along)
  bool resynced = false;
  size_t unwrapped = BkCharBoxes::kAllMeasured;  // where the lines left for later start
  size_t unwrappedByte = 0;
  // The line (of the text after the edit) character `index` is on, with the
  // piece's first `known` lines laid out.
  const auto newLineOf = [&](size_t index, const std::vector<display::TextLayout::Line>& laid, size_t known) {
    if (index < start) return lineOfChar(index);
    size_t line = from;
    while (line - from < rewrapped.size() && rewrapped[line - from].begin <= index) ++line;
    if (line - from < rewrapped.size() || index < pieceStart) return line - 1;
    for (size_t k = 0; k < known && pieceStart + laid[k].begin <= index; ++k) line = from + rewrapped.size() + k;
    return line;
  };
  for (;;) {
    size_t pieceEnd = std::min(newLength, std::max(pieceStart, editEnd) + slack);
    size_t endByte = byteOffset(shown, static_cast<int32_t>(pieceEnd - pieceStart), pieceByte);
    // "\r\n" is one break: a piece never ends between the two.
    if (pieceEnd < newLength && shown[endByte - 1] == '\r' && shown[endByte] == '\n') {
      ++pieceEnd;
      ++endByte;
    }
    middle_.assign(shown, pieceByte, endByte - pieceByte);
    const display::TextLayout& layout = layoutAlone(middle_);
    const auto& laidLines = layout.lines();
    const bool whole = pieceEnd == newLength;
    // The piece's lines up to `count` (the next one starting there) are the text's.
    size_t count = whole ? laidLines.size() : 0;
    for (size_t k = 1; k < laidLines.size(); ++k) {
      const size_t begin = pieceStart + laidLines[k].begin;
      if (begin < editEnd) continue;
      const size_t oldBegin = moved(begin, -delta);
      auto match = std::lower_bound(wrap_.begin() + static_cast<std::ptrdiff_t>(from) + 1, wrap_.end(), oldBegin,
                                    [](const WrapLine& line, size_t i) { return line.begin < i; });
      if ((match != wrap_.end() && match->begin == oldBegin) || (wasPartial && oldBegin == oldUnwrapped)) {
        resyncOld = static_cast<size_t>(match - wrap_.begin());
        resynced = true;
        count = k;
        break;
      }
      // Past the caret and the lines shown with it: the rest can wait.
      const size_t known = from + rewrapped.size() + k;
      if (begin > caret && known >= shownFirstLine(newLineOf(caret, laidLines, k)) + static_cast<size_t>(lines)) {
        unwrapped = begin;
        unwrappedByte = pieceByte + byteOffset(middle_, static_cast<int32_t>(laidLines[k].begin));
        count = k;
        break;
      }
    }
    const bool done = resynced || unwrapped != BkCharBoxes::kAllMeasured || whole;
    // Going on: from the piece's last line, which may be cut short.
    if (!done && laidLines.size() > 1) count = laidLines.size() - 1;
    const size_t pieceChars = count < laidLines.size() ? laidLines[count].begin : newLength - pieceStart;
    if (count > 0) {
      for (size_t k = 0; k < count; ++k) {
        rewrapped.push_back({pieceStart + laidLines[k].begin, pieceStart + laidLines[k].end,
                             pieceStart + laidLines[k].decidedBy});
      }
      boxesFromLayout(layout, pieceStart, pieceChars, from + rewrapped.size() - count);
      textField->keepPieceLines(count, pieceStart);
    }
    if (done) break;
    if (count > 0) {
      pieceByte += byteOffset(middle_, static_cast<int32_t>(pieceChars));
      pieceStart += pieceChars;
      // The next piece reaches, at the lines' length so far, past the lines
      // the view shows with the caret (its line wrapped already, or at that
      // length the one it comes to), and half a line for lines longer than
      // those so far: a piece longer than that would be laid out only to be
      // cut off, one shorter is followed by another.
      const size_t perLine = std::max<size_t>(1, pieceChars / count);
      const size_t wrapped = from + rewrapped.size();
      const size_t toCaret = caret > pieceStart ? caret - pieceStart : 0;
      const size_t caretLine = caret < pieceStart ? newLineOf(caret, laidLines, 0) : wrapped + toCaret / perLine;
      const size_t shownTo = shownFirstLine(caretLine) + static_cast<size_t>(lines);
      const size_t linesLeft = shownTo > std::max(wrapped, caretLine) ? shownTo - std::max(wrapped, caretLine) : 1;
      const size_t reach = toCaret + linesLeft * perLine + perLine / 2 + 16;
      slack = std::max(slack, reach);
    } else {
      slack *= 2;  // no line ended in the piece: a longer one
    }
  }
  if (rewrapped.empty()) rewrapped.push_back({start, start, start});
  // The lines after the rewrapped ones, kept: moved along by the edit and
  // down or up by the lines it added or took. Those not wrapped yet stay
  // so, moved along; their boxes are made when they are wrapped.
  if (resynced && wasPartial) {
    unwrapped = moved(oldUnwrapped, delta);
    unwrappedByte = moved(unwrappedByte_, byteDelta);
  }
  const auto lineShift =
      static_cast<std::ptrdiff_t>(rewrapped.size()) - static_cast<std::ptrdiff_t>(resyncOld - from);
  if (resyncOld < wrap_.size() && lineShift != 0) {
    _charBoundaries.moveRange(moved(wrap_[resyncOld].begin, delta), std::min(unwrapped, newLength), 0,
                              static_cast<double>(lineShift) * lineHeight_);
  }
  if (unwrapped == BkCharBoxes::kAllMeasured) {
    _charBoundaries.measuredAll();
  } else {
    _charBoundaries.leaveUnmeasuredFrom(unwrapped, restOfWrap_);
    unwrappedByte_ = unwrappedByte;
  }
  for (size_t k = resyncOld; k < wrap_.size(); ++k) {
    wrap_[k].begin = moved(wrap_[k].begin, delta);
    wrap_[k].end = moved(wrap_[k].end, delta);
    wrap_[k].decidedBy = moved(wrap_[k].decidedBy, delta);
  }
  wrap_.erase(wrap_.begin() + static_cast<std::ptrdiff_t>(from), wrap_.begin() + static_cast<std::ptrdiff_t>(resyncOld));
  wrap_.insert(wrap_.begin() + static_cast<std::ptrdiff_t>(from), rewrapped.begin(), rewrapped.end());
}

bool BkInputText::editTakesNoRoom(const std::string& shown, size_t first, size_t oldCount, size_t newCount,
                                  size_t edited) {
  // Spaced letters take room whatever their glyphs.
  const std::optional<double>& spacing = textField->defaultTextFormatInPlace().letterSpacing;
  if (spacing && *spacing != 0) return false;
  const WrapLine& line = wrap_[edited];
  // Inside the line, after its first character (which is placed however
  // wide it is) and up to its end; the character beside the place that
  // stays on the line is no space (spaces may run past the line's width,
  // where even a character of no width would not fit).
  if (first <= line.begin || first + oldCount > line.end) return false;
  const bool atEnd = first + oldCount == line.end;
  if (atEnd && first - 1 == line.begin) return false;
  const size_t besideByte = atEnd ? BkUnicodeUtil::byteOffsetNear(measuredShown_, first - 1, first, lastEdit_.bytes)
                                  : measuredShown_.size() - lastEdit_.suffixBytes;
  if (besideByte >= measuredShown_.size() || measuredShown_[besideByte] == ' ') return false;
  // The characters taken away took no room and were no spaces or breaks.
  for (size_t i = first; i < first + oldCount; ++i) {
    if (_charBoundaries[i].width != 0) return false;
  }
  const size_t from = lastEdit_.bytes;
  const std::string_view taken = std::string_view(measuredShown_).substr(from, measuredShown_.size() - from - lastEdit_.suffixBytes);
  if (taken.find_first_of(" \t\r\n") != std::string_view::npos) return false;
  // Nor do the new ones.
  middle_.assign(shown, from, shown.size() - from - lastEdit_.suffixBytes);
  if (middle_.find_first_of(" \t\r\n") != std::string::npos) return false;
  if (newCount == 0) return true;
  const display::TextLayout& layout = layoutAlone(middle_);
  const auto& glyphs = layout.glyphs();
  return glyphs.size() == newCount &&
         std::all_of(glyphs.begin(), glyphs.end(), [](const display::TextLayout::Glyph& g) { return g.advance == 0; });
}

void BkInputText::keepLinesAroundNoRoomEdit(size_t first, size_t oldCount, size_t newCount, size_t edited,
                                            std::ptrdiff_t delta, std::ptrdiff_t byteDelta) {
  // Every other character keeps its place, so every line ends where it
  // did: the new characters sit where the one before them ends.
  keptBoxesAroundEdit_ = true;
  const display::Rectangle before = _charBoundaries[first - 1];
  _charBoundaries.replace(first, oldCount, newCount);
  for (size_t i = first; i < first + newCount; ++i) {
    _charBoundaries.unchecked(i) = display::Rectangle(before.x + before.width, before.y, 0, lineHeight_);
  }
  const auto moved = [delta](size_t at) { return static_cast<size_t>(static_cast<std::ptrdiff_t>(at) + delta); };
  wrap_[edited].end = moved(wrap_[edited].end);
  wrap_[edited].decidedBy = moved(wrap_[edited].decidedBy);
  for (size_t k = edited + 1; k < wrap_.size(); ++k) {
    wrap_[k] = {moved(wrap_[k].begin), moved(wrap_[k].end), moved(wrap_[k].decidedBy)};
  }
  const size_t unwrapped = _charBoundaries.unmeasuredFrom();
  if (unwrapped != BkCharBoxes::kAllMeasured) {
    _charBoundaries.leaveUnmeasuredFrom(moved(unwrapped), restOfWrap_);
    unwrappedByte_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(unwrappedByte_) + byteDelta);
  }
}

void BkInputText::measureRestOfWrap() {
  const size_t from = _charBoundaries.unmeasuredFrom();
  if (from == BkCharBoxes::kAllMeasured) return;
  _charBoundaries.measuredAll();
  // A line starts there: laid out from it, the rest wraps as in the whole text.
  middle_.assign(measuredShown_, std::min(unwrappedByte_, measuredShown_.size()));
  const display::TextLayout& layout = layoutAlone(middle_);
  const size_t firstLine = wrap_.size();
  for (const display::TextLayout::Line& line : layout.lines()) {
    wrap_.push_back({from + line.begin, from + line.end, from + line.decidedBy});
  }
  boxesFromLayout(layout, from, _charBoundaries.size() - from, firstLine);
}

void BkInputText::takeShown(const std::string& shown, size_t fromChar, size_t fromByte, size_t toByte) {
  // A long run of characters that take no room (a mark repeated) would be
  // laid out whole for every key though it draws at one place: past its
  // first few they are left out. Nothing else moves (no letter spacing
  // gives them room) and no line wraps elsewhere (the first of a run stays).
  constexpr size_t kMostBytesWhole = 1024;
  constexpr size_t kNoRoomKept = 16;
  const std::optional<double>& spacing = textField->defaultTextFormatInPlace().letterSpacing;
  if (toByte - fromByte <= kMostBytesWhole || (spacing && *spacing != 0)) {
    visible_.assign(shown, fromByte, toByte - fromByte);
    return;
  }
  visible_.clear();
  // The run the last slice found is jumped over from its first left-out
  // character on, so a key costs the same however long the run: the runs
  // found longer than the kept ones are noted, the longest kept for the next.
  const NoRoomRun& known = noRoomRun_;
  const bool knownHolds = known.known && known.boxes == _charBoundaries.size() && known.bytes == shown.size();
  NoRoomRun longest;
  const auto note = [&](size_t firstChar, size_t firstByte, size_t pastChar, size_t pastByte) {
    if (longest.known && pastChar - firstChar <= longest.pastChar - longest.firstChar) return;
    longest = {firstChar, firstByte, pastChar, pastByte, _charBoundaries.size(), shown.size(), true};
  };
  size_t run = 0, runChar = 0, runByte = 0;
  size_t index = fromChar;
  size_t at = fromByte;
  while (at < toByte) {
    ++stepped_;
    const size_t length = charLength(shown, at);
    const bool noRoom = index < _charBoundaries.size() && _charBoundaries.at(index).width == 0 && !isLineBreakByte(shown[at]);
    if (!noRoom && run > kNoRoomKept) note(runChar, runByte, index, at);
    if (noRoom && run == 0) {
      runChar = index;
      runByte = at;
    }
    run = noRoom ? run + 1 : 0;
    if (run <= kNoRoomKept) visible_.append(shown, at, std::min(length, toByte - at));
    if (run == kNoRoomKept + 1 && knownHolds && runChar == known.firstChar && runByte == known.firstByte &&
        known.pastChar > index && known.pastByte <= toByte) {
      run = known.pastChar - runChar;
      index = known.pastChar;
      at = known.pastByte;
      continue;
    }
    at += length;
    ++index;
  }
  if (run > kNoRoomKept && at == toByte) note(runChar, runByte, index, at);
  if (longest.known) noRoomRun_ = longest;
}

void BkInputText::keepNoRoomRun(const std::string& shown, size_t oldBoxes, size_t oldBytes) {
  NoRoomRun& run = noRoomRun_;
  if (!run.known) return;
  run.known = false;
  if (!lastEdit_.measured || run.boxes != oldBoxes || run.bytes != oldBytes ||
      lastEdit_.bytes + lastEdit_.suffixBytes > std::min(oldBytes, shown.size())) {
    return;
  }
  const size_t from = lastEdit_.bytes;
  const size_t oldEnd = oldBytes - lastEdit_.suffixBytes;
  const size_t newEnd = shown.size() - lastEdit_.suffixBytes;
  const bool nothingEdited = from == oldEnd && from == newEnd;
  // Wrapped again, a space at a line's end comes to take no room or stops
  // doing so: only an edit that kept every other box keeps the run.
  if (lines > 1 && !keptBoxesAroundEdit_ && !nothingEdited) return;
  const auto charDelta = static_cast<std::ptrdiff_t>(_charBoundaries.size()) - static_cast<std::ptrdiff_t>(oldBoxes);
  const auto byteDelta = static_cast<std::ptrdiff_t>(shown.size()) - static_cast<std::ptrdiff_t>(oldBytes);
  const auto moved = [](size_t at, std::ptrdiff_t by) { return static_cast<size_t>(static_cast<std::ptrdiff_t>(at) + by); };
  if (nothingEdited || from >= run.pastByte) {
    // The run and the characters before it as they were.
  } else if (oldEnd <= run.firstByte) {
    run.firstChar = moved(run.firstChar, charDelta);
    run.firstByte = moved(run.firstByte, byteDelta);
    run.pastChar = moved(run.pastChar, charDelta);
    run.pastByte = moved(run.pastByte, byteDelta);
  } else if (from >= run.firstByte && oldEnd <= run.pastByte && editedTakeNoRoom(shown, from, newEnd)) {
    run.pastChar = moved(run.pastChar, charDelta);
    run.pastByte = moved(run.pastByte, byteDelta);
  } else {
    return;
  }
  run.boxes = _charBoundaries.size();
  run.bytes = shown.size();
  run.known = true;
}

bool BkInputText::editedTakeNoRoom(const std::string& shown, size_t from, size_t to) const {
  const std::string_view edited = std::string_view(shown).substr(from, to - from);
  if (edited.find_first_of("\r\n") != std::string_view::npos) return false;
  const auto count = static_cast<size_t>(BkUnicodeUtil::uLength(edited));
  for (size_t i = lastEdit_.chars; i < lastEdit_.chars + count && i < _charBoundaries.size(); ++i) {
    if (_charBoundaries.at(i).width != 0) return false;
  }
  return true;
}

void BkInputText::showWrappedView(const std::string& shown) {
  const size_t length = _charBoundaries.size();
  const size_t caret = caretIndex < 0 ? length : std::min(static_cast<size_t>(caretIndex), length);
  const auto caretLine = lineOfChar(caret);
  // The lines shown are all wrapped (the clamp below needs to know there are that many).
  firstShownLine_ = static_cast<int32_t>(shownFirstLine(caretLine));
  if (static_cast<size_t>(firstShownLine_ + lines) > wrap_.size()) _charBoundaries.measureAll();
  const auto count = static_cast<int32_t>(wrap_.size());
  firstShownLine_ = std::clamp(firstShownLine_, 0, std::max(0, count - lines));
  const auto last = static_cast<size_t>(std::min(count, firstShownLine_ + lines) - 1);
  const size_t firstChar = wrap_[static_cast<size_t>(firstShownLine_)].begin;
  const size_t fromByte = shownByteOf(shown, firstChar);
  // From the text's end when that is nearer (a line as long as the text).
  const size_t lastChar = wrap_[last].end;
  const size_t toByte = length - lastChar < lastChar - firstChar
                            ? BkUnicodeUtil::byteOffsetNear(shown, lastChar, length, shown.size())
                            : byteOffset(shown, static_cast<int32_t>(lastChar - firstChar), fromByte);
  takeShown(shown, firstChar, fromByte, toByte);
  // The lines the measure just wrapped are the shown ones: the display
  // field takes them rather than laying them out again (not when the slice
  // left characters out).
  if (visible_.size() == toByte - fromByte) textField->offerKeptLines(firstChar);
  showOnField(visible_);
  textField->forgetKeptLines();
  textField->setScrollH(0);
  scrollV_ = firstShownLine_ * lineHeight_;
}

size_t BkInputText::shownFirstLine(size_t caretLine) const {
  const auto first = static_cast<size_t>(std::max(0, firstShownLine_));
  const auto shown = static_cast<size_t>(std::max(1, lines));
  if (caretLine < first) return caretLine;
  return caretLine >= first + shown ? caretLine - shown + 1 : first;
}

double BkInputText::startOf(size_t index, bool isBreak, bool previousIsBreak) const {
  if (index == 0) return 2;
  const display::Rectangle& previous = _charBoundaries[index - 1];
  // A line break sits where the last character drawn ends; the character
  // after a break starts its line at the left; the others follow the one
  // before, a letter spacing apart.
  if (previousIsBreak) return isBreak ? previous.x : 2;
  if (isBreak) return previous.x + previous.width;
  const std::optional<double>& spacing = textField->defaultTextFormatInPlace().letterSpacing;
  return previous.x + previous.width + spacing.value_or(0);
}

bool BkInputText::placeLaidOut(const display::TextLayout& layout, size_t first, size_t count, bool breakBefore) {
  const auto& glyphs = layout.glyphs();
  const auto& laidLines = layout.lines();
  if (!laidLines.empty() && count > 0) lineHeight_ = laidLines.front().metrics.height;
  bool previousIsBreak = breakBefore;
  size_t g = 0;
  for (size_t i = 0; i < count; ++i) {
    while (g < glyphs.size() && glyphs[g].charIndex < i) ++g;
    // Every character but a line break has a glyph (a single line wraps none away).
    const bool isBreak = g >= glyphs.size() || glyphs[g].charIndex != i;
    const double width = isBreak ? 0 : glyphs[g].advance;
    _charBoundaries[first + i] = display::Rectangle(startOf(first + i, isBreak, previousIsBreak), 2, width, lineHeight_);
    previousIsBreak = isBreak;
  }
  return previousIsBreak;
}

void BkInputText::showOnField(const std::string& visible) {
  const bool changed = textField->text() != visible;
  // The base class shows its `text`; the field's whole text stays in `text`
  // while the base is handed only the part in view.
  std::swap(text, sliceText_);
  BkText::set_text(visible);
  std::swap(text, sliceText_);
  // Laid out now rather than when drawn, to count what the change cost.
  if (changed) laidOut_ += static_cast<int64_t>(textField->layout().laidOutCharacters());
}

double BkInputText::textWidthOfAll() const {
  return _charBoundaries.empty() ? 0 : _charBoundaries.back().x + _charBoundaries.back().width - 2;
}

void BkInputText::onSetTextCheck() {
  // Keeps the caret's character in view: a long single line scrolls sideways.
  const int32_t length = measuredLength();
  const int32_t at = caretIndex == -1 ? length - 1 : caretIndex;
  const double fieldWidth = textField->width();
  int32_t scroll = 0;
  if (const std::optional<display::Rectangle> r = getCharBoundaries(at)) {
    scroll = lastScroll;
    if (r->x + r->width > fieldWidth + lastScroll - 2) {
      scroll = -static_cast<int32_t>(std::trunc(fieldWidth - 2 - (r->x + r->width)));
    } else if (lastScroll > r->x) {
      scroll = static_cast<int32_t>(std::trunc(r->x)) - 2;
    }
  }
  // Wrapped lines never run past the field.
  scrollH_ = lines > 1 ? 0
                       : std::clamp(scroll, 0, std::max(0, static_cast<int32_t>(std::ceil(textWidthOfAll() + 4 - fieldWidth))));
  showView();
  refreshLook();
}

void BkInputText::showView() {
  const std::string& shown = passwordMode_ ? stars_ : text;
  if (lines > 1 && wrapValid_ && !wrap_.empty()) {
    showWrappedView(shown);
    return;
  }
  if (lines > 1 || (scrollH_ == 0 && textWidthOfAll() + 4 <= textField->width())) {
    takeShown(shown, 0, 0, shown.size());
    showOnField(visible_);
    textField->setScrollH(0);
    return;
  }
  // Only the characters in view (one more each side for overhanging glyphs)
  // are laid out and drawn.
  const double viewLeft = scrollH_;
  const double viewRight = scrollH_ + textField->width();
  size_t firstShown =
      _charBoundaries.partitionPoint(0, [&](const display::Rectangle& r) { return r.x + r.width <= viewLeft; });
  size_t pastShown = _charBoundaries.partitionPoint(firstShown, [&](const display::Rectangle& r) { return r.x < viewRight; });
  if (firstShown > 0) --firstShown;
  if (pastShown < _charBoundaries.size()) ++pastShown;
  const auto from = static_cast<int32_t>(firstShown);
  const auto to = static_cast<int32_t>(pastShown);
  const size_t fromByte = shownByteOf(shown, static_cast<size_t>(from));
  takeShown(shown, firstShown, fromByte, byteOffset(shown, to - from, fromByte));
  const int32_t before = textField->scrollH();
  const bool sameText = textField->text() == visible_;
  showOnField(visible_);
  const double sliceLeft = from < static_cast<int32_t>(_charBoundaries.size()) ? _charBoundaries[static_cast<size_t>(from)].x : 2;
  textField->setScrollH(static_cast<int32_t>(std::lround(viewLeft - sliceLeft + 2)));
  // The same characters drawn from another place: the picture must be painted again.
  if (sameText && textField->scrollH() != before) drawFrame(true);
}

std::optional<display::Rectangle> BkInputText::getCharBoundaries(int32_t index) const {
  if (!_hasCharBoundaries || _charBoundaries.empty() || index < 0) return std::nullopt;
  return _charBoundaries[std::min(static_cast<size_t>(index), _charBoundaries.size() - 1)];
}

std::string BkInputText::getAlignStr() const { return get_alignment(); }

int32_t BkInputText::getCharIndexAtPoint(double pointX, double pointY) const {
  _charBoundaries.measureAll();  // the lines below the view are the text's too
  if (lines > 1 && wrapValid_ && !wrap_.empty() && lineHeight_ > 0 && !_charBoundaries.empty()) {
    // Several lines: the line under the point, then the character on it.
    const double row = std::floor((pointY + scrollV_ - 2) / lineHeight_);
    const auto line = static_cast<size_t>(std::clamp(row, 0.0, static_cast<double>(wrap_.size() - 1)));
    const double x = pointX + 2;
    for (size_t i = wrap_[line].begin; i < wrap_[line].end && i < _charBoundaries.size(); ++i) {
      const display::Rectangle& r = _charBoundaries[i];
      if (x < r.x + r.width * 0.5) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(std::min(wrap_[line].end, _charBoundaries.size()));
  }
  pointX += scrollH_ + 2;
  const double fieldWidth = textField ? textField->width() : 0;
  const double textWidth = textWidthOfAll();
  if (!_charBoundaries.empty() && textWidth <= fieldWidth) {
    const std::string align = getAlignStr();
    if (align == "center") pointX = pointX - fieldWidth * 0.5 + textWidth * 0.5;
    if (align == "right") pointX = pointX - fieldWidth + textWidth;
  }
  if (!_hasCharBoundaries) return 0;
  for (size_t i = 0; i < _charBoundaries.size(); ++i) {
    const display::Rectangle& r = _charBoundaries[i];
    if (pointX >= r.x && pointX <= r.x + r.width) return static_cast<int32_t>(i);
  }
  if (!_charBoundaries.empty() && pointX > textWidth) return static_cast<int32_t>(_charBoundaries.size());
  return 0;
}

int32_t BkInputText::getCaretIndex() {
  if (!BkG::mouse) return 0;
  // On screen, where the field is drawn: a field fixed on screen (scroll
  // factor 0) under a moving camera is not where its world position says.
  BkPoint& field = *getScreenPosition(_point);
  BkPoint& pointer = *BkG::mouse->getScreenPosition(nullptr, _point2);
  return getCharIndexAtPoint(pointer.x() - field.x(), pointer.y() - field.y());
}

// ---------------------------------------------------------------- caret

int32_t BkInputText::set_caretIndex(int32_t value) {
  const double fieldWidth = textField ? textField->width() : 0;
  double alignOffset = 0;
  // The text's width only for an alignment that needs it (it ends at the last box).
  const std::string align = getAlignStr();
  if (align == "center") {
    alignOffset = (fieldWidth - 2 - textWidthOfAll()) * 0.5;
    if (alignOffset <= 1) alignOffset = 0;
  } else if (align == "right") {
    alignOffset = std::max(fieldWidth - 2 - textWidthOfAll() - 2, 0.0);
  }
  caretIndex = value;
  const int32_t length = measuredLength();
  if (caretIndex > length + 1 || caretIndex < -1) caretIndex = -1;
  if (!caret) return caretIndex;
  if (lines > 1 && wrapValid_ && !wrap_.empty() && textField && caretIndex != -1) {
    // A caret moved off the shown lines (the focus puts it at the end) brings its line into view.
    const auto line = static_cast<int32_t>(lineOfChar(std::min(static_cast<size_t>(caretIndex), _charBoundaries.size())));
    if (line < firstShownLine_ || line >= firstShownLine_ + lines) showWrappedView(passwordMode_ ? stars_ : text);
  }
  if (caretIndex != -1) {
    if (caretIndex < length) {
      if (auto r = getCharBoundaries(caretIndex)) {
        caret->set_x(r->x + alignOffset + x);
        caret->set_y(r->y + y);
      }
    } else if (auto r = getCharBoundaries(caretIndex - 1)) {
      caret->set_x(r->x + r->width + alignOffset + x);
      caret->set_y(r->y + y);
    } else if (text.empty()) {
      caret->set_x(x + alignOffset + 2);
      caret->set_y(y + 2);
    }
  }
  caret->set_x(caret->x - scrollH_);
  if (lines > 1 && caretIndex != -1) caret->set_y(caret->y - scrollV_);
  if (lines == 1 && caret->x + caret->get_width() > x + fieldWidth) caret->set_x(x + fieldWidth - 2);
  return caretIndex;
}

void BkInputText::toggleCaret(BkTimer*) {
  if (caret) caret->visible = !caret->visible;
}

bool BkInputText::set_hasFocus(bool value) {
  if (!value) {
    if (caret) caret->visible = false;
    if (_caretTimer) _caretTimer->cancel();
  } else if (!hasFocus) {
    if (_caretTimer) _caretTimer->start(0.5, [this](BkTimer* timer) { toggleCaret(timer); }, 0);
    if (caret) caret->visible = true;
    set_caretIndex(get_length());
  }
  const bool changed = value != hasFocus;
  hasFocus = value;
  if (changed) refreshLook();
  return hasFocus;
}

// ---------------------------------------------------------------- look

void BkInputText::calcFrame(bool runOnCpp) {
  BkText::calcFrame(runOnCpp);
  // The draw asks for a frame every time in tile mode; the look only changes
  // through the field's own operations, which refresh it themselves.
  if (BkG::renderTile && !runOnCpp) return;
  refreshParts();
}

void BkInputText::refreshLook() {
  BkText::calcFrame();
  refreshParts();
}

void BkInputText::refreshParts() {
  if (fieldBorderSprite) {
    if (fieldBorderThickness > 0) {
      borderMade_.make(*fieldBorderSprite, static_cast<int32_t>(get_width() + 2 * fieldBorderThickness),
                       static_cast<int32_t>(get_height() + 2 * fieldBorderThickness), fieldBorderColor);
      fieldBorderSprite->set_x(x - fieldBorderThickness);
      fieldBorderSprite->set_y(y - fieldBorderThickness);
      fieldBorderSprite->visible = true;
    } else if (fieldBorderThickness == 0) {
      fieldBorderSprite->visible = false;
    }
  }
  if (backgroundSprite) {
    if (background) {
      backgroundMade_.make(*backgroundSprite, static_cast<int32_t>(get_width()), static_cast<int32_t>(get_height()),
                           backgroundColor);
      backgroundSprite->set_x(x);
      backgroundSprite->set_y(y);
      backgroundSprite->visible = true;
    } else {
      backgroundSprite->visible = false;
    }
  }
  if (!caret) return;
  int32_t caretW = caretWidth;
  int32_t caretH = get_size() + 2;
  const uint32_t caretArgb = 0xFF000000 | (caretColor & 0xFFFFFF);
  const uint32_t borderArgb = 0xFF000000 | (borderColor & 0xFFFFFF);
  const int32_t border = static_cast<int32_t>(borderSize);
  if (borderStyle == BkTextBorderStyle::SHADOW) {
    caretW += border;
    caretH += border;
  } else if (borderStyle == BkTextBorderStyle::OUTLINE || borderStyle == BkTextBorderStyle::OUTLINE_FAST) {
    caretW += static_cast<int32_t>(2 * borderSize);
    caretH += static_cast<int32_t>(2 * borderSize);
  }
  // The caret as it already is needs no new graphic (nor its key, nor a cache look-up).
  const CaretLook look{caretW, caretH, caretArgb, borderArgb, borderStyle, borderSize, get_size(), caretWidth};
  if (caretMade_ && *caretMade_ == look && caret->graphic) {
    set_caretIndex(caretIndex);
    return;
  }
  caretMade_ = look;
  static const char* const styleNames[] = {"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"};
  const std::string key = "caret" + std::to_string(caretW) + "x" + std::to_string(caretH) + "c:" +
                          std::to_string(static_cast<int32_t>(caretArgb)) + "b:" +
                          styleNames[static_cast<int>(borderStyle)] + "," + rt::Dynamic(borderSize).toString() + "," +
                          std::to_string(static_cast<int32_t>(borderArgb));
  caret->makeGraphic(std::max(caretW, 1), std::max(caretH, 1), borderStyle == BkTextBorderStyle::NONE ? caretArgb : borderArgb,
                     false, key);
  if (borderStyle != BkTextBorderStyle::NONE && caret->graphic && caret->graphic->bitmap) {
    display::BitmapData& pixels = *caret->graphic->bitmap;
    const double inner = borderStyle == BkTextBorderStyle::SHADOW ? 0 : borderSize;
    if (borderStyle == BkTextBorderStyle::SHADOW) {
      pixels.fillRect(pixels.rect(), 0);
      pixels.fillRect(display::Rectangle(borderSize, borderSize, caretWidth, get_size() + 2), borderArgb);
    }
    pixels.fillRect(display::Rectangle(inner, inner, caretWidth, get_size() + 2), caretArgb);
    pixels.markDirty();
  }
  caret->offset->set(borderStyle == BkTextBorderStyle::OUTLINE || borderStyle == BkTextBorderStyle::OUTLINE_FAST
                         ? borderSize
                         : 0,
                     borderStyle == BkTextBorderStyle::OUTLINE || borderStyle == BkTextBorderStyle::OUTLINE_FAST
                         ? borderSize
                         : 0);
  set_caretIndex(caretIndex);
}

void BkInputText::MadeGraphic::make(BkSprite& sprite, int32_t width_, int32_t height_, uint32_t color_) {
  if (made && width == width_ && height == height_ && color == color_ && sprite.graphic) return;
  sprite.makeGraphic(width_, height_, color_);
  made = true;
  width = width_;
  height = height_;
  color = color_;
}

void BkInputText::drawSprite(BkSprite* sprite) {
  if (!sprite || !sprite->visible) return;
  sprite->scrollFactor = scrollFactor;
  sprite->set_cameras(get_cameras());
  sprite->draw();
}

void BkInputText::draw() {
  drawSprite(fieldBorderSprite.get());
  drawSprite(backgroundSprite.get());
  BkText::draw();
  // The sprite keeps its colour without alpha: compare the colour part only.
  if (caret && (caret->color & 0xFFFFFF) != (caretColor & 0xFFFFFF)) caret->set_color(caretColor);
  drawSprite(caret.get());
}

void BkInputText::update(double elapsed) {
  BkText::update(elapsed);
  // A format set past the field's own setters (a bold face, a letter
  // spacing) shows from the next frame with boxes and caret to match.
  remeasureIfRestyled();
  if (!BkG::mouse || !BkG::mouse->get_justPressed()) return;
  // Over the field as it is drawn on screen, whatever the camera's scroll.
  if (BkG::mouse->overlaps(this)) {
    const bool had = hasFocus;
    const int32_t index = getCaretIndex();
    set_hasFocus(true);
    set_caretIndex(index);
    if (!had && focusGained) focusGained();
  } else {
    const bool had = hasFocus;
    set_hasFocus(false);
    if (had && focusLost) focusLost();
  }
}

// ---------------------------------------------------------------- setters

double BkInputText::set_x(double value) {
  if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_x(value - fieldBorderThickness);
  if (backgroundSprite && background) backgroundSprite->set_x(value);
  BkText::set_x(value);
  set_caretIndex(caretIndex);
  return value;
}

double BkInputText::set_y(double value) {
  if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_y(value - fieldBorderThickness);
  if (backgroundSprite && background) backgroundSprite->set_y(value);
  BkText::set_y(value);
  set_caretIndex(caretIndex);
  return value;
}

int32_t BkInputText::set_size(int32_t value) {
  BkText::set_size(value);
  if (caret) caret->makeGraphic(1, get_size() + 2);
  caretMade_.reset();
  set_text(text);  // measured again at the new size
  return value;
}

const std::shared_ptr<rt::Regex>& BkInputText::set_customFilterPattern(const std::shared_ptr<rt::Regex>& pattern) {
  customFilterPattern = pattern;
  filterMode = CUSTOM_FILTER;
  set_text(filter(text));
  return customFilterPattern;
}

uint32_t BkInputText::set_caretColor(uint32_t value) {
  caretColor = value;
  dirty = true;
  return caretColor;
}

int32_t BkInputText::set_caretWidth(int32_t value) {
  caretWidth = value;
  dirty = true;
  return caretWidth;
}

rt::Ref<rt::DynamicArray> BkInputText::set_params(const rt::Ref<rt::DynamicArray>& value) {
  params = value ? value : rt::make<rt::DynamicArray>();
  auto record = rt::make<rt::AnonObject>();
  record->set("name", rt::Dynamic("value"));
  record->set("value", rt::Dynamic(text));
  params->items.emplace_back(record);
  return value;
}

int32_t BkInputText::set_forceCase(int32_t value) {
  forceCase = value;
  set_text(filter(text));
  return forceCase;
}

int32_t BkInputText::set_filterMode(int32_t value) {
  // Refused here, where the mode is set, not at the next key typed in the middle of a frame.
  if (value < NO_FILTER || value > CUSTOM_FILTER) {
    throw rt::Error("BkInputText: Unknown filterMode (" + std::to_string(value) + ")");
  }
  filterMode = value;
  set_text(filter(text));
  return filterMode;
}

int32_t BkInputText::set_maxLength(int32_t value) {
  maxLength = value;
  if (maxLength > 0 && maxLength < get_length()) set_text(BkUnicodeUtil::uSub(text, 0, maxLength));
  return maxLength;
}

int32_t BkInputText::set_lines(int32_t value) {
  if (value == 0) return 0;
  if (textField) {
    textField->setWordWrap(value > 1);
    textField->setMultiline(value > 1);
  }
  lines = value;
  if (textField) set_text(text);  // wrapped and single lines are measured apart
  refreshLook();
  return lines;
}

bool BkInputText::set_passwordMode(bool value) {
  passwordMode_ = value;
  set_text(text);
  refreshLook();
  return passwordMode_;
}

uint32_t BkInputText::set_fieldBorderColor(uint32_t value) {
  fieldBorderColor = value;
  refreshLook();
  return fieldBorderColor;
}

int32_t BkInputText::set_fieldBorderThickness(int32_t value) {
  fieldBorderThickness = value;
  refreshLook();
  return fieldBorderThickness;
}

uint32_t BkInputText::set_backgroundColor(uint32_t value) {
  backgroundColor = value;
  refreshLook();
  return backgroundColor;
}

rt::Dynamic BkInputText::scrollBoundsRecord() {
  auto record = rt::make<rt::AnonObject>();
  record->set("left", rt::Dynamic(0));
  record->set("right", rt::Dynamic(0));
  return rt::Dynamic(record);
}

}  // namespace brindlekit

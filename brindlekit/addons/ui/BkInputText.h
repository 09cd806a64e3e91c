#pragma once
// A text field the user types into: an engine text with a blinking caret,
// an optional solid background and border, character filtering, forced
// letter case, a length limit and a password mode. A click on it gives it
// the focus, a click elsewhere takes it away; while focused it edits its
// text from the stage's key-down events (key and character codes) and from
// the platform's composed text (characters no single key code carries).
// Every edit reports an action word through onChange.
//
// Positions in the text (caret, lengths) count characters (code points).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkCharBoxes.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/text/BkText.h"
#include "display/events/EventDispatcher.h"
#include "display/geom/Rectangle.h"
#include "display/text/TextFormat.h"
#include "display/text/TextLayout.h"
#include "runtime/DynamicArray.h"

namespace display {
class KeyboardEvent;
class Stage;
}  // namespace display

namespace rt {
class Regex;
}

namespace brindlekit {

class BkRect;
class BkTimer;

class BkInputText : public BkText {
 public:
  using Callback = std::function<void(const std::string& text, const std::string& action)>;

  static constexpr int32_t NO_FILTER = 0;
  static constexpr int32_t ONLY_ALPHA = 1;
  static constexpr int32_t ONLY_NUMERIC = 2;
  static constexpr int32_t ONLY_ALPHANUMERIC = 3;
  static constexpr int32_t CUSTOM_FILTER = 4;
  static constexpr int32_t ALL_CASES = 0;
  static constexpr int32_t UPPER_CASE = 1;
  static constexpr int32_t LOWER_CASE = 2;
  static inline const std::string BACKSPACE_ACTION = "backspace";
  static inline const std::string DELETE_ACTION = "delete";
  static inline const std::string ENTER_ACTION = "enter";
  static inline const std::string INPUT_ACTION = "input";

  BkInputText(double x = 0, double y = 0, double width = 150, std::optional<std::string> text = std::nullopt,
              int32_t size = 8, uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF,
              bool embeddedFont = true);
  ~BkInputText() override;
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void calcFrame(bool runOnCpp = false) override;
  const std::string& set_text(const std::string& value) override;
  int32_t set_size(int32_t value) override;
  virtual void onChange(const std::string& action);

  // --- editing ---
  // `commandHeld`: CONTROL or ALT is down, so the key types nothing.
  void onKeyDown(uint32_t keyCode, uint32_t charCode, bool commandHeld = false);
  // Typed characters that arrive as composed text; ASCII comes with its key.
  void onTextInput(const std::string& utf8);
  std::string filter(const std::string& value) const;
  static std::string insertSubstring(const std::string& base, const std::string& insert, int32_t index);
  int32_t getCaretIndex();
  std::optional<display::Rectangle> getCharBoundaries(int32_t index) const;
  int32_t getCharIndexAtPoint(double pointX, double pointY) const;
  void prepareCharBoundaries(int32_t count);
  void onSetTextCheck();
  void toggleCaret(BkTimer* timer);
  std::string getAlignStr() const;
  void drawSprite(BkSprite* sprite);
  int32_t get_length() const;
  // Pixels of a line longer than the field scrolled out on the left.
  int32_t get_scrollH() const { return scrollH_; }
  // A field of several lines shows `lines` wrapped lines at a time, scrolled
  // to keep the caret's line in view: the first one shown.
  int32_t get_firstShownLine() const { return firstShownLine_; }
  int32_t get_wrappedLines() const {
    _charBoundaries.measureAll();
    return static_cast<int32_t>(wrap_.size());
  }
  // The characters the display field laid out for the last text change
  // (measuring and showing; lines it kept are not counted): the work an edit
  // cost. Lines past the shown ones wrapped later, when something asks for
  // them, add to it then.
  int64_t laidOutByLastChange() const { return laidOut_; }
  // The characters the last text change stepped through to make the part
  // shown from a long text (a long run of characters of no width is left
  // out past its first few).
  int64_t steppedByLastChange() const { return stepped_; }

  // --- properties ---
  const std::shared_ptr<rt::Regex>& set_customFilterPattern(const std::shared_ptr<rt::Regex>& pattern);
  uint32_t set_caretColor(uint32_t value);
  int32_t set_caretWidth(int32_t value);
  rt::Ref<rt::DynamicArray> set_params(const rt::Ref<rt::DynamicArray>& value);
  bool set_hasFocus(bool value);
  int32_t set_caretIndex(int32_t value);
  int32_t set_forceCase(int32_t value);
  int32_t set_maxLength(int32_t value);
  int32_t set_lines(int32_t value);
  bool get_passwordMode() const { return passwordMode_; }
  bool set_passwordMode(bool value);
  int32_t set_filterMode(int32_t value);
  uint32_t set_fieldBorderColor(uint32_t value);
  int32_t set_fieldBorderThickness(int32_t value);
  uint32_t set_backgroundColor(uint32_t value);

  std::shared_ptr<rt::Regex> customFilterPattern;
  Callback callback;
  bool background = false;
  uint32_t caretColor = 0;
  int32_t caretWidth = 1;
  rt::Ref<rt::DynamicArray> params;
  bool hasFocus = false;
  int32_t caretIndex = 0;
  std::function<void()> focusGained;
  std::function<void()> focusLost;
  int32_t forceCase = ALL_CASES;
  int32_t maxLength = 0;
  int32_t lines = 0;
  int32_t filterMode = NO_FILTER;
  uint32_t fieldBorderColor = 0xFF000000;
  int32_t fieldBorderThickness = 1;
  uint32_t backgroundColor = 0xFFFFFFFF;
  rt::Ref<BkSprite> backgroundSprite;
  rt::Ref<BkTimer> _caretTimer;
  rt::Ref<BkSprite> caret;
  rt::Ref<BkSprite> fieldBorderSprite;
  // Kept for layouts and scripts that read it: {left 0, right 0}, used by nothing.
  rt::Dynamic _scrollBoundIndeces = scrollBoundsRecord();
  BkCharBoxes _charBoundaries;
  bool _hasCharBoundaries = false;
  int32_t lastScroll = 0;

 private:
  static rt::Dynamic scrollBoundsRecord();
  // Border, background and caret as the field's current state wants them.
  void refreshLook();
  void refreshParts();
  // The text set or edited: measured and shown.
  void measureText();
  // The text with `bytes` bytes from `at` (character `atChar`) replaced by
  // `with`, as set_text would make it.
  void replaceInText(size_t atChar, size_t at, size_t bytes, const std::string& with);
  void insertTyped(const std::string& character);
  void removeCharacterAt(int32_t index);
  // The character boxes after the shown text became `shown`.
  void measureChange(const std::string& shown);
  // Several lines: the lines from the one before the edit are wrapped again
  // until they start where they started before (moved by the edit); the
  // rest keep their breaks and move along. When no line does, the wrap stops
  // past the lines the caret's view shows and the rest waits until asked
  // for (see BkCharBoxes).
  void measureWrapped(const std::string& shown);
  // The lines and boxes not wrapped yet, from measuredShown_.
  void measureRestOfWrap();
  // The edit (characters first … first + oldCount − 1 of measuredShown_
  // become newCount, all on wrapped line `edited`) only takes away or adds
  // characters that take no room (marks of direction and the like) where a
  // character with no room fits: no line ends elsewhere.
  bool editTakesNoRoom(const std::string& shown, size_t first, size_t oldCount, size_t newCount, size_t edited);
  // Such an edit measured: boxes for the new characters, the lines moved along.
  void keepLinesAroundNoRoomEdit(size_t first, size_t oldCount, size_t newCount, size_t edited, std::ptrdiff_t delta,
                                 std::ptrdiff_t byteDelta);
  void measureWrappedWhole(const std::string& shown);
  // Boxes of the laid-out characters, the first one being `firstChar` of the
  // text, on lines counted from `firstLine`.
  void boxesFromLayout(const display::TextLayout& layout, size_t firstChar, size_t count, size_t firstLine);
  size_t lineOfChar(size_t index) const;
  void showWrappedView(const std::string& shown);
  // The first line the view shows with the caret on line `caretLine`: the
  // one shown now while the caret's line is in view, else scrolled just
  // enough to bring it in (before the clamp to the lines there are).
  size_t shownFirstLine(size_t caretLine) const;
  // visible_ made the bytes fromByte … toByte − 1 of `shown`, which start
  // character `fromChar`, as the field shows them.
  void takeShown(const std::string& shown, size_t fromChar, size_t fromByte, size_t toByte);
  // A run of characters that take no room (no line breaks among them) the
  // last slice found longer than its kept first few: characters and bytes of
  // the shown text, start and end. The next slice jumps over it rather than
  // stepping through it; kept while edits leave it a run of such characters
  // (moved with an edit before it, grown by one of such characters inside it),
  // forgotten otherwise. `boxes` and `bytes`: the text's lengths it holds for.
  struct NoRoomRun {
    size_t firstChar = 0, firstByte = 0, pastChar = 0, pastByte = 0;
    size_t boxes = 0, bytes = 0;
    bool known = false;
  } noRoomRun_;
  // Keeps noRoomRun_ true after the measure of an edit of the shown text
  // (`oldBoxes` characters, `oldBytes` bytes before it).
  void keepNoRoomRun(const std::string& shown, size_t oldBoxes, size_t oldBytes);
  // The edited characters (bytes from … to − 1 of `shown`, measured) take no room and break no line.
  bool editedTakeNoRoom(const std::string& shown, size_t from, size_t to) const;
  // The last measure kept every box but the edited ones (characters of no width in a run of them).
  bool keptBoxesAroundEdit_ = false;
  // `value` laid out as the display field lays out its text, leaving the
  // field's own; counts what was laid out.
  const display::TextLayout& layoutAlone(const std::string& value);
  // Boxes `first` … `first + count - 1` from `layout` (those characters laid
  // out alone), placed after the boxes before them; `breakBefore`: the
  // character before them is a line break. Whether the last is one.
  bool placeLaidOut(const display::TextLayout& layout, size_t first, size_t count, bool breakBefore);
  // Where the box of character `index` starts on a single line, from the box before it.
  double startOf(size_t index, bool isBreak, bool previousIsBreak) const;
  void showOnField(const std::string& visible);
  // The part of the text in view on the display field, scrolled to the view.
  void showView();
  double textWidthOfAll() const;
  // The text's length as measured by its last set, without walking the text.
  int32_t measuredLength() const;
  void stopListening();
  // The text as the field shows it (stars in password mode).
  const std::string& shownText();

  bool passwordMode_ = false;
  uint32_t initialTextColor_;
  uint32_t initialBackground_;
  std::string initialText_;
  rt::Ref<display::Stage> stage_;
  display::ListenerId keyListener_ = 0;
  display::ListenerId textListener_ = 0;
  rt::Ref<BkPoint> _point2 = BkPoint::get();  // scratch for the pointer's screen position
  int32_t scrollH_ = 0;
  double lineHeight_ = 0;
  struct WrapLine {
    size_t begin, end;  // characters of the shown text, a line break excluded
    size_t decidedBy;   // the last character that decided where the line ends (see TextLayout::Line)
  };
  // The lines wrapped so far: all of them, or those before the boxes'
  // unmeasured ones (the next starts there, byte unwrappedByte_ of measuredShown_).
  std::vector<WrapLine> wrap_;
  size_t unwrappedByte_ = 0;
  struct RestOfWrap final : BkCharBoxes::Measurer {
    explicit RestOfWrap(BkInputText& field) : field(field) {}
    void measureRest() override { field.measureRestOfWrap(); }
    BkInputText& field;
  } restOfWrap_{*this};
  std::vector<WrapLine> rewrapped_;  // measureWrapped's, kept so an edit allocates nothing
  bool wrapValid_ = false;
  int32_t firstShownLine_ = 0;
  double scrollV_ = 0;  // pixels of the lines above the first one shown
  int64_t laidOut_ = 0;
  int64_t stepped_ = 0;
  // What the boxes were measured for: the shown text and the look it had.
  // The look is the display field's own default format, which every
  // measured character takes, however it was set (the text's setters, a
  // font definition or the display field's format directly).
  std::string measuredShown_;
  // The last edit measured: the character start of measuredShown_ where it
  // starts (characters and bytes) and the bytes after it the shown text
  // kept. Walks to a place in the text start from it (the caret is usually
  // near), not from the text's start; in the shown text (not the real one in
  // password mode). `measured`: the last measure found it, so the measured
  // copy takes only the edited bytes.
  struct Edit {
    size_t chars = 0, bytes = 0, suffixBytes = 0;
    bool measured = false;
  } lastEdit_;
  // Where the last key left the caret in the text (character and byte),
  // kept for the next walk to a place: in a run of one character repeated
  // the measure finds the change at the run's end, far from the caret.
  // Set by an edit in place; any other change of the text drops it.
  struct Place {
    size_t chars = 0, bytes = 0;
    bool known = false;
  } keyPlace_;
  // The bytes the next measure's texts are known to share from their start
  // (an edit in place says so), given once.
  size_t sameLeadingBytes_ = 0;
  size_t takeSameLeadingBytes();
  // measuredShown_ made the shown text again, by the last edit where it can.
  void keepMeasuredShown(const std::string& shown);
  size_t shownByteOf(const std::string& shown, size_t index) const;
  size_t textByteOf(int32_t index) const;
  struct MeasuredLook {
    bool valid = false;
    int32_t lines = 0;
    display::TextFormat format;
    bool matches(const BkInputText& field) const;
    void take(const BkInputText& field);
  } measuredLook_;
  // Measures again when the look changed since the boxes were measured.
  void remeasureIfRestyled();
  // The solid parts' graphics as last made, so an unchanged look makes none.
  struct MadeGraphic {
    bool made = false;
    int32_t width = 0, height = 0;
    uint32_t color = 0;
    void make(BkSprite& sprite, int32_t width, int32_t height, uint32_t color);
  } borderMade_, backgroundMade_;
  struct CaretLook {
    int32_t width, height;
    uint32_t color, borderColor;
    BkTextBorderStyle style;
    double borderSize;
    int32_t fontSize, caretWidth;
    bool operator==(const CaretLook&) const = default;
  };
  std::optional<CaretLook> caretMade_;
  // Kept between edits so an edit allocates nothing once they have grown.
  std::string stars_, middle_, visible_, sliceText_, edited_;
};

}  // namespace brindlekit

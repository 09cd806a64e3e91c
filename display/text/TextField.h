#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "display/DisplayObject.h"
#include "display/text/TextFormat.h"
#include "display/text/TextLayout.h"
#include "display/text/TextLineMetrics.h"
#include "display/text/TextFieldPaintJob.h"
#include "display/text/TextPicture.h"

namespace display {

enum class TextFieldAutoSize : uint8_t { None, Left, Center, Right };

// A box of formatted text. Each character carries its own format; text set
// afterwards takes the default format. Layout and rendering (with FreeType)
// happen lazily, when a measurement or the rendered bitmap is asked for.
// Character indexes count Unicode code points of the UTF-8 text.
class TextField : public DisplayObject {
 public:
  TextField();

  const std::string& text() const { return text_; }
  void setText(const std::string& utf8);

  // Reads give a copy.
  rt::Ref<TextFormat> defaultTextFormat() const { return defaultFormat_.clone(); }
  // The same, read in place (for a check made at every edit).
  const TextFormat& defaultTextFormatInPlace() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& format);
  // Merges the set properties of `format` into the characters begin … end − 1
  // (see the index rules in the .cpp); throws rt::Error for rejected ranges.
  void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
  // The format of the character at `begin` (the first when -1), as a full format.
  rt::Ref<TextFormat> getTextFormat(int begin = -1) const;

  double width() const;
  void setWidth(double width);
  double height() const;
  void setHeight(double height);
  TextFieldAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextFieldAutoSize mode);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);
  bool multiline() const { return multiline_; }
  void setMultiline(bool multiline);

  bool selectable = true;
  bool embedFonts = false;
  double sharpness = 0;
  bool background = false;
  uint32_t backgroundColor = 0xFFFFFF;
  bool border = false;
  uint32_t borderColor = 0x000000;

  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  // Throws rt::Error for a line index out of range.
  TextLineMetrics getLineMetrics(int line) const;
  // The line a character is laid out on (a line break counts to the line it
  // ends); throws rt::Error for an index out of range.
  int getLineIndexOfChar(int charIndex) const;
  // How many lines the characters [begin, end) of the text would take as a
  // paragraph of their own, in this field's width and formats. Laying out a
  // piece costs time in the piece's length, not the text's.
  int numLinesOfParagraph(int begin, int end) const;
  int length() const { return static_cast<int>(chars_.size()); }
  // The laid-out glyphs and lines (positions include the gutter and the alignment).
  const TextLayout& layout() const {
    updateLayout();
    return layout_;
  }
  // `utf8` laid out as this field would lay it out as its text (its box,
  // wrapping and default format) without becoming its text: the field keeps
  // its own text and layout. Valid until the next call.
  const TextLayout& layoutOfText(const std::string& utf8) const;
  // A longer text shown a part at a time: lines [0, count) of the last
  // layoutOfText (a piece of the longer text from its character
  // `pieceStart`, where a line starts) are kept after those kept before, so
  // the field's own layout of a part of that text need not lay them out
  // again (see offerKeptLines). Pieces are kept in the order of the text.
  void keepPieceLines(std::size_t count, std::size_t pieceStart);
  // The next layout of the field's own text, which is the longer text's
  // characters from `offset` on, takes the kept lines it holds where they
  // are its own (same box, wrapping and format, every character in it).
  void offerKeptLines(std::size_t offset);
  void forgetKeptLines();

  // How many pixels of a line wider than the field are scrolled out on the
  // left: the text is drawn that far to the left. Kept within 0 … maxScrollH().
  int scrollH() const { return scrollH_; }
  void setScrollH(int pixels);
  int maxScrollH() const;

  const BitmapData* drawnBitmap() const override;
  // The field's pixels as a picture that can be painted on another thread.
  void capturePicture(TextPicture& picture) const;

  // When set, a change of a field already drawn is painted on the text
  // painter's thread (TextPainter): drawnBitmap() keeps giving the previous
  // pixels until the new ones are done, usually by the next frame. For a
  // field that changes while play goes on (the frame counter).
  bool paintInBackground = false;
  bool drawnBitmapSmoothing() const override { return false; }

 private:
  static void resolve(const TextFormat& format, CharFormat& into);
  void invalidate() {
    layoutValid_ = false;
    bitmapValid_ = false;
    onlyTextChanged_ = false;
  }
  // The text became `utf8`; the layout may keep what the change left.
  void textChanged(const std::string& utf8);
  void updateLayout() const;
  void renderBitmap() const;
  // drawnBitmap() for a field painted in the background.
  void renderInBackground() const;
  std::span<const CharFormat> resolvedText() const;  // the text's share of resolved_

  std::string text_;
  std::u32string chars_;
  // While every character has one format (after setText, and formats given
  // to the whole text) it is kept once, in uniformFormat_; a format for part
  // of the text gives each character its own in formats_ (any beyond the
  // text are spare).
  bool uniform_ = true;
  TextFormat uniformFormat_;
  bool uniformIsDefault_ = true;  // uniformFormat_ is the default format, as setText gave it
  std::vector<TextFormat> formats_;
  // Gives every character its own format, the one they all have now.
  void giveEachCharacterItsFormat();
  TextFormat defaultFormat_;
  double width_ = 100;
  double height_ = 100;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
  bool wordWrap_ = false;
  bool multiline_ = false;
  int scrollH_ = 0;

  // Derived from the above; rebuilt on demand.
  mutable bool layoutValid_ = false;
  // Since the layout was made only the text changed (each character in the
  // default format): it keeps its first keptPrefix_ and last keptSuffix_
  // characters, and the layout keeps their lines.
  mutable bool onlyTextChanged_ = false;
  std::size_t keptPrefix_ = 0, keptSuffix_ = 0;
  std::u32string previousChars_;
  mutable uint64_t fontsAtLayout_ = 0;
  mutable bool bitmapValid_ = false;
  mutable TextLayout layout_;
  mutable TextLayout pieceLayout_;  // numLinesOfParagraph's, so the field's own stays
  mutable std::u32string pieceText_;
  mutable std::vector<CharFormat> pieceResolved_;
  mutable std::size_t pieceFilled_ = 0;  // see fillUniform in the .cpp
  mutable CharFormat pieceEmpty_;
  // keepPieceLines's lines and what they were laid out in.
  TextLayout::OfferedLines kept_;
  bool keptOffered_ = false;
  bool keptValid_ = true;
  CharFormat keptFormat_;
  std::string keptFamily_;  // keptFormat_'s, which may view a format set since
  double keptWidth_ = 0;
  bool keptWrap_ = false;
  uint64_t keptFonts_ = 0;
  // The kept lines may stand for the lines of the text in `format` now.
  bool keptLinesHold(const CharFormat& format) const;
  mutable std::vector<CharFormat> resolved_;
  mutable std::size_t resolvedFilled_ = 0;
  mutable CharFormat emptyResolved_;
  mutable double layoutWidth_ = 100;
  mutable double layoutHeight_ = 100;
  mutable TextPicture picture_;  // renderBitmap's, kept so its storage is reused
  mutable rt::Ref<BitmapData> bitmap_;
  mutable std::shared_ptr<TextFieldPaintJob> paintJob_;
  mutable bool paintInFlight_ = false;
  mutable bool paintStale_ = false;  // painted at once since the one in flight was taken
};

}  // namespace display

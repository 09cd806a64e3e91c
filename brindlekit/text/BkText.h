#pragma once
// The engine's text sprite: a display-layer text field rendered into a bitmap
// graphic of its own, then drawn, moved, scaled and faded like any sprite.
//
// Rendering is lazy: every change only marks the text dirty (`_regen`), and
// the graphic is rebuilt once, the next time the text is drawn or its size is
// asked for. A new text is only measured: its first picture waits for that
// first draw or size request too. A rebuild whose whole-pixel size fits in
// the existing graphic clears and redraws it (so its pixels and texture are
// reused) and shows its top-left corner of the text's size; only a text that outgrows the graphic
// makes a new one, of exactly its size, under a key made unique from "text".
// A text that changes often (a score line) so stops allocating once it has
// shown its longest line.
//
// Colour lives in the text format, so the sprite's colour transform carries
// only alpha. Borders (shadow, outline) are extra copies of the text drawn in
// the border colour; a translucent border colour routes them through a layer
// of their own (`_borderPixels`) so overlapping copies do not add up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/text/BkTextBorderStyle.h"
#include "brindlekit/text/BkTextFormat.h"
#include "brindlekit/text/BkTextFormatMarkerPair.h"
#include "brindlekit/text/BkTextFormatRange.h"
#include "brindlekit/text/BkTextPaint.h"
#include "display/geom/ColorTransform.h"
#include "display/text/TextField.h"
#include "display/text/TextFormat.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkAtlas;
class BkTextPaintJob;

class BkText : public BkSprite {
 public:
  static constexpr int32_t VERTICAL_GUTTER = 4;

  BkText(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
         int32_t size = 8, bool embeddedFont = true);
  // Registers the text sprite and its records for access by name.
  static void registerClass();
  void construct() override;
  void destroy() override;
  void draw() override;
  double get_width() const override;
  double get_height() const override;
  void updateHitbox() override;
  void drawFrame(bool force = false) override;
  void updateColorTransform() override;
  void calcFrame(bool runOnCpp = false) override;
  uint32_t set_color(uint32_t color) override;
  const rt::Ref<BkGraphic>& set_graphic(const rt::Ref<BkGraphic>& value) override;
  const rt::Ref<BkFramesCollection>& set_frames(const rt::Ref<BkFramesCollection>& frames) override;

  // --- styling ---
  BkText& setFormat(std::optional<std::string> font = std::nullopt, int32_t size = 8, uint32_t color = 0xFFFFFFFF,
                    std::optional<std::string> alignment = std::nullopt,
                    std::optional<BkTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0,
                    bool embedded = true);
  BkText& setBorderStyle(BkTextBorderStyle style, uint32_t color = 0, double size = 1, double quality = 1);

  // --- format ranges and markup ---
  BkText& addFormat(const rt::Ref<BkTextFormat>& format, int32_t start = -1, int32_t end = -1);
  BkText& removeFormat(const rt::Ref<BkTextFormat>& format, std::optional<int32_t> start = std::nullopt,
                       std::optional<int32_t> end = std::nullopt);
  BkText& clearFormats();
  // Text between two occurrences of a rule's marker takes the rule's format;
  // the markers are removed. Positions count code points.
  virtual BkText& applyMarkup(const std::string& input, const std::vector<rt::Ref<BkTextFormatMarkerPair>>& rules);

  // Packs the current picture into a runtime atlas under the graphic's key and shows it
  // from there; false when the atlas cannot take it.
  bool stampOnAtlas(BkAtlas& atlas);

  // --- properties ---
  virtual const std::string& set_text(const std::string& value);
  virtual int32_t set_size(int32_t value);
  int32_t get_size() const;
  const std::string& get_font() const { return _font; }
  const std::string& set_font(const std::optional<std::string>& value);
  // The font setter as written by name: null selects the default font.
  const std::string& set_fontByName(const rt::Dynamic& value);
  bool get_embedded();
  std::string get_systemFont() const;
  std::string set_systemFont(const std::string& value);
  bool get_bold() const;
  bool set_bold(bool value);
  bool get_italic() const;
  bool set_italic(bool value);
  bool get_wordWrap() const;
  bool set_wordWrap(bool value);
  std::string get_alignment() const;
  std::string set_alignment(const std::string& value);
  double get_fieldWidth() const;
  double set_fieldWidth(double value);
  bool get_autoSize() const;
  bool set_autoSize(bool value);
  BkTextBorderStyle set_borderStyle(BkTextBorderStyle style);
  uint32_t set_borderColor(uint32_t color);
  double set_borderSize(double value);
  double set_borderQuality(double value);

  // Rebuilds the graphic when something changed since the last rebuild.
  void regenGraphic();
  bool isDirty() const { return _regen || _repaint; }
  const std::vector<rt::Ref<BkTextFormatRange>>& formatRanges() const { return _formatRanges; }
  // What a rebuild works from, for reading (the scripting bridge, tests).
  const rt::Ref<display::TextFormat>& defaultFormat() const { return _defaultFormat; }
  const rt::Ref<display::TextFormat>& adjustedFormat() const { return _formatAdjusted; }
  const rt::Ref<display::BitmapData>& borderPixels() const { return _borderPixels; }
  bool hasBorderAlpha() const { return _hasBorderAlpha; }
  // Absent until a rebuild first blends a border that is not opaque.
  const std::optional<display::ColorTransform>& borderColorTransform() const { return _borderColorTransform; }
  bool regenRequested() const { return _regen; }
  // Asks for a rebuild at the next draw, as any change of the text does.
  void requestRegen() { _regen = true; }

  std::string text;
  // When set, a change of a text already shown is painted on the text
  // painter's thread (display::TextPainter) while the graphic keeps showing
  // the previous pixels, so the frame that changed it pays only for laying it
  // out; the new pixels show from the first draw after they are done, usually
  // the next frame. Its measurements are always current. For texts that
  // change while play goes on (a score line); reading the graphic's pixels
  // right after a change may see the previous text.
  bool paintInBackground = false;
  BkTextBorderStyle borderStyle = BkTextBorderStyle::NONE;
  uint32_t borderColor = 0;
  double borderSize = 1;
  double borderQuality = 1;
  rt::Ref<display::TextField> textField;
  rt::Ref<BkPoint> shadowOffset;

  // Hands the default format to the text field and asks for a rebuild.
  void updateDefaultFormat();
  // Steps of a repaint, public for access by name: the border copies (drawn
  // only while a repaint records; outside one they set the field's border
  // formats and move the matrix back where it was), the border layer's alpha,
  // and the default and range formats applied to the text field.
  void applyBorderStyle();
  void applyBorderTransparency();
  void applyFormats(display::TextFormat& formatToFill, bool useBorderColor = false);
  // The glyphs and underlines the last paint on this thread blended (those
  // whose pixels were moved along from where they were count none): the
  // work a repaint cost.
  std::size_t marksBlendedByLastPaint() const { return _shownPaint.valid ? _shownPaint.paint.marksBlended() : 0; }

 protected:
  // One copy of the text at the matrix moved by (x, y); the matrix stays moved.
  virtual void copyTextWithOffset(double x, double y);

 private:
  static void copyTextFormat(const display::TextFormat& from, display::TextFormat& to, bool withAlignment = true);
  // The graphic's size (and a new graphic when the text outgrew it), without its pixels.
  void fitGraphicToText();
  void paintNow();
  void regenInBackground();
  // Puts the pixels of a background paint that has finished onto the graphic.
  void showFinishedPaint();
  // Writes down how the graphic is painted for the current text and formats.
  void recordPaint(BkTextPaint& paint);
  bool usesBorderLayer() const;
  void drawTextFieldTo(BkTextPaint::Layer layer);
  void applyRange(display::TextFormat& format, int32_t start, int32_t end, int32_t length);
  bool ownsGraphic() const;
  // Whether the text's own graphic is at least that large (and the size not empty).
  bool graphicHolds(int32_t width, int32_t height) const;
  // Shows the graphic's top-left width × height through `_cornerFrame`.
  void showCorner(int32_t width, int32_t height);

  std::optional<std::string> initialText_;
  double initialFieldWidth_;
  int32_t initialSize_;
  bool embeddedFont_;

  rt::Ref<display::TextFormat> _defaultFormat;
  rt::Ref<display::TextFormat> _formatAdjusted;
  std::vector<rt::Ref<BkTextFormatRange>> _formatRanges;
  std::string _font;
  bool _regen = true;
  bool _repaint = false;       // measured, but the pixels are not yet of this text
  bool _freshGraphic = false;  // a new graphic that has never been painted
  BkTextPaint _paint;
  // The paint the graphic shows, painted here, with the pixels it left: the
  // graphic's and the field's bitmaps and their versions right after.
  struct ShownPaint {
    bool valid = false;
    BkTextPaint paint;
    // Held, so that no other bitmap can take the same address.
    rt::Ref<display::BitmapData> graphic;
    uint64_t graphicVersion = 0;
    rt::Ref<display::BitmapData> field;
    uint64_t fieldVersion = 0;
    void forget() {
      valid = false;
      graphic = nullptr;
      field = nullptr;
    }
  } _shownPaint;
  BkTextPaint* _recording = nullptr;  // the paint the current rebuild writes to
  rt::Ref<display::BitmapData> _borderPixels;
  rt::Ref<display::BitmapData> _fieldPixels;
  std::shared_ptr<BkTextPaintJob> _paintJob;
  bool _paintInFlight = false;
  bool _paintStale = false;  // painted here since the one in flight was recorded
  bool _hasBorderAlpha = false;
  std::optional<display::ColorTransform> _borderColorTransform;
  const BkGraphic* _textGraphic = nullptr;  // the graphic this text made (not owned)
  // The part of a larger graphic a shorter text shows; kept to be moved, not remade.
  rt::Ref<BkFrame> _cornerFrame;
};

}  // namespace brindlekit

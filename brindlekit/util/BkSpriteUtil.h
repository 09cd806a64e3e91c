#pragma once
// Drawing on sprites and small sprite utilities. Shapes are drawn with the
// display layer's vector drawing on one shared off-screen scratch sprite,
// which is then rendered into the sprite's bitmap (uploaded again once, at
// its next draw) and the sprite marked dirty. Coordinates are in the sprite's
// bitmap: (0, 0) is its top-left pixel. A fill colour of 0 means no fill.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/effects/BkFlicker.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {
class Graphics;
class Sprite;
}  // namespace display

namespace brindlekit {

class BkObject;
class BkPoint;
class BkSprite;

// The outline of a shape. Absent fields are filled in by the operations that
// use the record, and the caller sees the filled-in values afterwards.
struct LineStyle {
  std::optional<double> thickness;
  std::optional<uint32_t> color;
  std::optional<bool> pixelHinting;
  std::optional<std::string> scaleMode;
  std::optional<std::string> capsStyle;
  std::optional<std::string> jointStyle;
  std::optional<double> miterLimit;
};

// How the scratch drawing is rendered into the sprite's bitmap.
struct DrawOptions {
  std::optional<display::Matrix> matrix;
  std::optional<display::ColorTransform> colorTransform;
  std::optional<display::BlendMode> blendMode = display::noBlendMode();
  std::optional<display::Rectangle> clipRect;
  std::optional<bool> smoothing;
};

class BkSpriteUtil {
 public:
  BkSpriteUtil() = delete;

  static display::Sprite& flashGfxSprite();
  static display::Graphics& flashGfx();

  // --- the drawing frame ---
  static void beginDraw(uint32_t fillColor, LineStyle* lineStyle = nullptr);
  static void setLineStyle(LineStyle* lineStyle);
  static LineStyle& getDefaultLineStyle(LineStyle& lineStyle);
  static BkSprite& endDraw(BkSprite& sprite, DrawOptions* options = nullptr);
  static BkSprite& updateSpriteGraphic(BkSprite& sprite, DrawOptions* options = nullptr);

  // --- shapes ---
  static BkSprite& drawLine(BkSprite& sprite, double startX, double startY, double endX, double endY,
                            LineStyle* lineStyle = nullptr, DrawOptions* options = nullptr);
  static BkSprite& drawCurve(BkSprite& sprite, double startX, double startY, double controlX, double controlY,
                             double anchorX, double anchorY, uint32_t fillColor = 0, LineStyle* lineStyle = nullptr,
                             DrawOptions* options = nullptr);
  static BkSprite& drawRect(BkSprite& sprite, double x, double y, double width, double height,
                            uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                            DrawOptions* options = nullptr);
  static BkSprite& drawRoundRect(BkSprite& sprite, double x, double y, double width, double height,
                                 double ellipseWidth, double ellipseHeight, uint32_t fillColor = 0xFFFFFFFF,
                                 LineStyle* lineStyle = nullptr, DrawOptions* options = nullptr);
  static BkSprite& drawCircle(BkSprite& sprite, double x = -1, double y = -1, double radius = -1,
                              uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                              DrawOptions* options = nullptr);
  static BkSprite& drawEllipse(BkSprite& sprite, double x, double y, double width, double height,
                               uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                               DrawOptions* options = nullptr);
  // An upright isosceles triangle whose base and height are both `height`.
  static BkSprite& drawTriangle(BkSprite& sprite, double x, double y, double height, uint32_t fillColor = 0xFFFFFFFF,
                                LineStyle* lineStyle = nullptr, DrawOptions* options = nullptr);
  // The outline is left open; the fill closes the shape. The caller's list is
  // unchanged afterwards; an empty list draws nothing.
  static BkSprite& drawPolygon(BkSprite& sprite, std::vector<rt::Ref<BkPoint>>& vertices,
                               uint32_t fillColor = 0xFFFFFFFF, LineStyle* lineStyle = nullptr,
                               DrawOptions* options = nullptr);

  // --- other utilities ---
  static BkSprite& fill(BkSprite& sprite, uint32_t fillColor);
  // Null (and nothing changed) when the source or the mask cannot be resolved.
  static BkSprite* alphaMask(BkSprite& output, const BkGraphicAsset& source, const BkGraphicAsset& mask);
  static BkSprite& alphaMaskBkSprite(BkSprite& sprite, BkSprite& mask, BkSprite& output);
  static BkSprite& screenWrap(BkSprite& sprite, bool left = true, bool right = true, bool top = true,
                              bool bottom = true);
  static BkSprite& bound(BkSprite& sprite, double minX = 0, double maxX = 0, double minY = 0, double maxY = 0);
  // Lays the objects out one after another; an empty list does nothing.
  static void space(const std::vector<rt::Ref<BkObject>>& objects, double startX, double startY,
                    std::optional<double> horizontalSpacing = std::nullopt,
                    std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                    const std::function<void(BkObject&, double, double)>& position = nullptr);
  static BkSprite& fadeIn(const rt::Ref<BkSprite>& sprite, double duration = 1,
                          std::optional<bool> resetAlpha = std::nullopt, std::function<void()> onComplete = nullptr);
  static BkSprite& fadeOut(const rt::Ref<BkSprite>& sprite, double duration = 1,
                           std::function<void()> onComplete = nullptr);
  static void alphaTween(BkSprite& sprite, double value);

  // Flickering, as BkFlicker does it; stopping returns the object it was given.
  static rt::Ref<BkFlicker> flicker(const rt::Ref<BkObject>& object, double duration = 1, double interval = 0.04,
                                    bool endVisibility = true, bool forceRestart = true,
                                    BkFlicker::Callback completionCallback = nullptr,
                                    BkFlicker::Callback progressCallback = nullptr);
  static bool isFlickering(const BkObject* object) { return BkFlicker::isFlickering(object); }
  static const rt::Ref<BkObject>& stopFlickering(const rt::Ref<BkObject>& object);
};

}  // namespace brindlekit

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "display/BlendMode.h"
#include "display/GraphicsCommand.h"
#include "display/ShaderFillState.h"
#include "display/Vector.h"
#include "display/geom/Matrix.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {

class BitmapData;

enum class GradientType : uint8_t { Linear, Radial };
// How a gradient mixes neighbouring stops: on the stored (sRGB) channel values,
// or on linear light, converted back for storage (brighter mid-tones between
// distant colours).
enum class InterpolationMethod : uint8_t { RGB, LinearRGB };
class Shader;

// Recorded vector drawing of a Sprite or Shape. Commands are kept, in order,
// until clear(), and drawn each time the stage renders (after the game's own
// drawing of the frame). Vectors given to drawTriangles and drawQuads are kept by
// reference and read when rendering; a shader fill copies the shader's parameter
// values at the call.
class Graphics : public rt::Object {
 public:
  Graphics() = default;
  ~Graphics() override;

  void clear();

  // Solid fill of the colour's low 24 bits with the given alpha (0 … 1).
  void beginFill(uint32_t color, double alpha = 1.0);
  void beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const std::optional<Matrix>& matrix = std::nullopt,
                       bool repeat = true, bool smooth = false);
  void beginShaderFill(const rt::Ref<Shader>& shader, const std::optional<Matrix>& matrix = std::nullopt);
  // A linear gradient: colours (RGB) with their alphas at ratios 0 … 255 along
  // the gradient square that `matrix` places (see Matrix::createGradientBox);
  // beyond the ends the end colours continue. Radial gradients are drawn as
  // linear ones. Alphas are always mixed as they are; colours as `method` says.
  void beginGradientFill(GradientType type, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                         const std::vector<double>& ratios, const std::optional<Matrix>& matrix = std::nullopt,
                         InterpolationMethod method = InterpolationMethod::RGB);
  void endFill();

  void drawRect(double x, double y, double width, double height);
  void drawCircle(double x, double y, double radius);
  // A rectangle with elliptical corners of the given width and height.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight);
  void drawEllipse(double x, double y, double width, double height);
  // Textured (or solid) triangles: vertices are x, y pairs, indices three per
  // triangle (null: vertices taken three at a time), uvtData u, v per vertex.
  void drawTriangles(const rt::Ref<FloatVector>& vertices, const rt::Ref<IntVector>& indices = nullptr,
                     const rt::Ref<FloatVector>& uvtData = nullptr, TriangleCulling culling = TriangleCulling::None);
  // One quad per rectangle (x, y, width, height in texture pixels) of the current
  // bitmap or shader fill; transforms: 6 numbers (a, b, c, d, tx, ty) or 2 (tx, ty)
  // per quad. indices, when given, pick a rectangle for each quad.
  void drawQuads(const rt::Ref<FloatVector>& rects, const rt::Ref<IntVector>& indices = nullptr,
                 const rt::Ref<FloatVector>& transforms = nullptr);
  // Blend mode for the commands that follow (null: normal).
  void overrideBlendMode(std::optional<BlendMode> mode);

  // Lines: thickness in pixels (NaN or negative: no line), colour's low 24 bits.
  // Lines are drawn with square ends and plain joints at any scale; the hinting,
  // scale mode, cap, joint and miter arguments are accepted for the callers
  // that pass them.
  void lineStyle(double thickness = -1, uint32_t color = 0, double alpha = 1.0, bool pixelHinting = false,
                 std::string_view scaleMode = "normal", std::string_view caps = "", std::string_view joints = "",
                 double miterLimit = 3);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // A quadratic curve from the pen through the control point's pull to the anchor.
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);

  const std::vector<GraphicsCommand>& commands() const { return commands_; }
  std::size_t commandCount() const { return commands_.size(); }
  const ShaderFillState& shaderFill(int index) const { return shaderFills_[static_cast<std::size_t>(index)]; }
  // Bounds of the drawing in local coordinates (empty when nothing is drawn).
  Rectangle bounds() const { return bounds_; }
  // Changes whenever the recording changes.
  uint64_t version() const { return version_; }

 private:
  GraphicsCommand& append(GraphicsCommand::Kind kind);
  // A shape given by its box (x, y, width, height), which the bounds take in.
  void appendBox(GraphicsCommand::Kind kind, double x, double y, double width, double height);
  void includePoint(double x, double y);
  static rt::Ref<BitmapData> gradientStrip(const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                           const std::vector<double>& ratios, InterpolationMethod method);

  std::vector<GraphicsCommand> commands_;
  std::vector<ShaderFillState> shaderFills_;
  std::size_t shaderFillCount_ = 0;
  Rectangle bounds_;
  bool hasBounds_ = false;
  double penX_ = 0;
  double penY_ = 0;
  uint64_t version_ = 0;
};

}  // namespace display

/*
 * Records drawing calls as a list of commands and keeps the bounds, pen position and version
 * number that go with it. Each drawing method adds its commands through append, which also raises
 * the version, and most shapes widen the bounds through includePoint. Some calls are reduced to
 * simpler ones: gradients become bitmap fills, circles become ellipses, and curves and rounded
 * corners become lines. Shader fills live in a separate pool of slots, which commands refer to by
 * index.
 */
#include "display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "display/BitmapData.h"
#include "display/shader/Shader.h"

namespace display {

Graphics::~Graphics() = default;

void Graphics::clear() {
  commands_.clear();  // keeps the capacity for the next frame's commands
  // Slots are released but stay in the vector, so beginShaderFill can reuse them. The version
  // below goes on rising instead of restarting, so a cleared recording is not mistaken for an
  // earlier one.
  for (std::size_t i = 0; i < shaderFillCount_; ++i) shaderFills_[i].release();
  shaderFillCount_ = 0;
  bounds_ = Rectangle();
  hasBounds_ = false;
  penX_ = penY_ = 0;
  ++version_;
}

// The returned reference holds only until the next append, which may reallocate the vector;
// callers fill in the command before adding another.
GraphicsCommand& Graphics::append(GraphicsCommand::Kind kind) {
  ++version_;
  GraphicsCommand& cmd = commands_.emplace_back();
  cmd.kind = kind;
  return cmd;
}

void Graphics::includePoint(double x, double y) {
  // The first point replaces the default rectangle, otherwise the origin would always count as
  // drawn. Points (10, 20) and then (5, 30) give x 5, y 20, width 5, height 10.
  if (!hasBounds_) {
    bounds_ = Rectangle(x, y, 0, 0);
    hasBounds_ = true;
    return;
  }
  const double l = std::min(bounds_.x, x);
  const double t = std::min(bounds_.y, y);
  const double r = std::max(bounds_.right(), x);
  const double b = std::max(bounds_.bottom(), y);
  bounds_ = Rectangle(l, t, r - l, b - t);
}

void Graphics::beginFill(uint32_t color, double alpha) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::BeginFill);
  cmd.color = color & 0xFFFFFF;
  // NaN needs its own test because clamp would let it through.
  cmd.n[0] = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
}

void Graphics::beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const std::optional<Matrix>& matrix, bool repeat,
                               bool smooth) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::BeginBitmapFill);
  cmd.bitmap = bitmap;
  cmd.hasMatrix = matrix.has_value();
  if (matrix) cmd.matrix = *matrix;
  cmd.repeat = repeat;
  cmd.smooth = smooth;
}

void Graphics::beginShaderFill(const rt::Ref<Shader>& shader, const std::optional<Matrix>& matrix) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::BeginShaderFill);
  cmd.hasMatrix = matrix.has_value();
  if (matrix) cmd.matrix = *matrix;
  if (!shader) return;  // a fill without a shader draws nothing
  // The pool grows only when every slot is in use. The command stores an index, since growth may
  // move the slots.
  if (shaderFillCount_ == shaderFills_.size()) shaderFills_.emplace_back();
  shaderFills_[shaderFillCount_].capture(shader);
  cmd.shaderFill = static_cast<int>(shaderFillCount_++);
}

namespace {

// The sRGB transfer curve, on channel values 0 … 255.
double toLinearLight(double channel) {
  const double c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Inverse of toLinearLight: takes light as 0 … 1 and returns a channel as 0 … 255, clamped against
// rounding past the ends.
double fromLinearLight(double linear) {
  const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return std::clamp(c, 0.0, 1.0) * 255;
}

}  // namespace

// Bakes the gradient into a strip 256 texels wide and one high, where texel i holds the colour at
// ratio i. Without colours the strip is returned as created.
rt::Ref<BitmapData> Graphics::gradientStrip(const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                            const std::vector<double>& ratios, InterpolationMethod method) {
  constexpr int kSteps = 256;
  auto strip = rt::make<BitmapData>(kSteps, 1, true, 0);
  const std::size_t n = colors.size();
  if (n == 0) return strip;
  // Stops without an alpha are opaque. Stops without a ratio are spread evenly by their index:
  // three colours with no ratios sit at 0, 127.5 and 255.
  auto alphaAt = [&](std::size_t k) { return k < alphas.size() ? std::clamp(alphas[k], 0.0, 1.0) : 1.0; };
  auto ratioAt = [&](std::size_t k) {
    if (k < ratios.size()) return std::clamp(ratios[k], 0.0, 255.0);
    return n == 1 ? 0.0 : 255.0 * static_cast<double>(k) / static_cast<double>(n - 1);
  };
  auto channel = [](uint32_t c, int shift) { return static_cast<double>((c >> shift) & 0xFF); };
  for (int i = 0; i < kSteps; ++i) {
    const double t = i;  // ratio at this texel
    std::size_t k = 0;
    while (k + 1 < n && ratioAt(k + 1) <= t) ++k;
    uint32_t argb;
    // No mixing is needed with a single stop, at or past the last one, exactly on a stop, or
    // before the first.
    if (k + 1 >= n || t <= ratioAt(k)) {
      const std::size_t stop = (t < ratioAt(0)) ? 0 : k;
      argb = (static_cast<uint32_t>(std::lround(alphaAt(stop) * 255)) << 24) | (colors[stop] & 0xFFFFFF);
    } else {
      const double span = ratioAt(k + 1) - ratioAt(k);
      // Share of the way from stop k to the next. From black at 0 to white at 255, texel 51 has f
      // = 0.2: RGB mixing gives channel value 51, LinearRGB gives 124.
      const double f = span > 0 ? (t - ratioAt(k)) / span : 0;
      auto mix = [&](double a, double b) { return static_cast<uint32_t>(std::lround(a + (b - a) * f)); };
      auto mixColour = [&](int shift) {
        const double a = channel(colors[k], shift), b = channel(colors[k + 1], shift);
        if (method == InterpolationMethod::RGB) return mix(a, b);
        const double linear = toLinearLight(a) + (toLinearLight(b) - toLinearLight(a)) * f;
        return static_cast<uint32_t>(std::lround(fromLinearLight(linear)));
      };
      argb = (mix(alphaAt(k) * 255, alphaAt(k + 1) * 255) << 24) | (mixColour(16) << 16) | (mixColour(8) << 8) |
             mixColour(0);
    }
    strip->setPixel32(i, 0, argb);
  }
  return strip;
}

void Graphics::beginGradientFill(GradientType type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, InterpolationMethod method) {
  (void)type;  // radial gradients are drawn as linear ones
  // The strip's 256 texels span the gradient square from −819.2 to 819.2.
  Matrix toShape(1638.4 / 256, 0, 0, 1638.4, -819.2, -819.2);
  // The strip is laid on the gradient square first and the caller's matrix applied after. Texel
  // position 128 lands on 128 × 6.4 − 819.2 = 0, the square's centre.
  toShape.concat(matrix.value_or(Matrix()));
  beginBitmapFill(gradientStrip(colors, alphas, ratios, method), toShape, false, true);
}

void Graphics::endFill() { append(GraphicsCommand::Kind::EndFill); }

void Graphics::drawRect(double x, double y, double width, double height) {
  appendBox(GraphicsCommand::Kind::DrawRect, x, y, width, height);
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, radius * 2, radius * 2); }

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  // Radii are limited to half the box so that opposite corners cannot overlap: a 100 × 40 box with
  // a 60 × 60 ellipse gets rx 30 and ry 20. A NaN ellipseHeight takes the width's value.
  const double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(width) / 2);
  const double ry = std::clamp(std::isnan(ellipseHeight) ? ellipseWidth / 2 : ellipseHeight / 2, 0.0, std::abs(height) / 2);
  // Written as a negation so that a NaN radius also ends up as a plain rectangle.
  if (!(rx > 0) || !(ry > 0)) {
    drawRect(x, y, width, height);
    return;
  }
  const double r = x + width, b = y + height;
  // The path runs along the top edge first, then right, bottom and left, and ends where it began.
  moveTo(x + rx, y);
  lineTo(r - rx, y);
  curveTo(r, y, r, y + ry);
  lineTo(r, b - ry);
  curveTo(r, b, r - rx, b);
  lineTo(x + rx, b);
  curveTo(x, b, x, b - ry);
  lineTo(x, y + ry);
  curveTo(x, y, x + rx, y);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  appendBox(GraphicsCommand::Kind::DrawEllipse, x, y, width, height);
}

void Graphics::appendBox(GraphicsCommand::Kind kind, double x, double y, double width, double height) {
  GraphicsCommand& cmd = append(kind);
  cmd.n[0] = x;
  cmd.n[1] = y;
  cmd.n[2] = width;
  cmd.n[3] = height;
  // Two opposite corners are enough, and a negative width or height works too, because
  // includePoint takes the minimum and maximum.
  includePoint(x, y);
  includePoint(x + width, y + height);
}

void Graphics::drawTriangles(const rt::Ref<FloatVector>& vertices, const rt::Ref<IntVector>& indices,
                             const rt::Ref<FloatVector>& uvtData, TriangleCulling culling) {
  // Null vertices record nothing and leave the version unchanged.
  if (!vertices) return;
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::DrawTriangles);
  cmd.floats1 = vertices;
  cmd.ints = indices;
  cmd.floats2 = uvtData;
  cmd.culling = culling;
  // Bounds come from the vertices as they are now, including those no index uses; later changes to
  // the vector do not update them. An odd last number is ignored.
  for (std::size_t i = 0; i + 1 < vertices->length(); i += 2) includePoint((*vertices)[i], (*vertices)[i + 1]);
}

void Graphics::drawQuads(const rt::Ref<FloatVector>& rects, const rt::Ref<IntVector>& indices,
                         const rt::Ref<FloatVector>& transforms) {
  if (!rects) return;
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::DrawQuads);
  cmd.floats1 = rects;
  cmd.ints = indices;
  cmd.floats2 = transforms;
  // Bounds are not tracked for quads: their vectors are read only when rendering.
}

void Graphics::overrideBlendMode(std::optional<BlendMode> mode) {
  append(GraphicsCommand::Kind::OverrideBlendMode).blend = mode.value_or(BlendMode::Normal);
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool, std::string_view, std::string_view,
                         std::string_view, double) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::LineStyle);
  // NaN is stored as −1, so both ways of asking for no line look alike in the command.
  cmd.n[0] = std::isnan(thickness) ? -1.0 : thickness;
  cmd.n[1] = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  cmd.color = color & 0xFFFFFF;
}

void Graphics::moveTo(double x, double y) {
  penX_ = x;
  penY_ = y;
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::MoveTo);
  cmd.n[0] = x;
  cmd.n[1] = y;
  includePoint(x, y);
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  // Recorded as straight segments, fine enough for the sizes drawn on screen.
  constexpr int kSegments = 16;
  // The start is copied because each lineTo below moves the pen. From (0, 0) with control (10, 0)
  // and anchor (10, 10), step 8 has t = 0.5 and gives (7.5, 2.5). The last step has u = 0 and
  // lands on the anchor, leaving the pen there for the next call. Bounds take in the points on the
  // curve, not the control point.
  const double x0 = penX_, y0 = penY_;
  for (int i = 1; i <= kSegments; ++i) {
    const double t = static_cast<double>(i) / kSegments;
    const double u = 1 - t;
    lineTo(u * u * x0 + 2 * u * t * controlX + t * t * anchorX, u * u * y0 + 2 * u * t * controlY + t * t * anchorY);
  }
}

void Graphics::lineTo(double x, double y) {
  penX_ = x;
  penY_ = y;
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::LineTo);
  cmd.n[0] = x;
  cmd.n[1] = y;
  includePoint(x, y);
}

}  // namespace display

#include "display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "display/BitmapData.h"
#include "display/shader/Shader.h"

namespace display {

Graphics::~Graphics() = default;

void Graphics::clear() {
  commands_.clear();  // keeps the capacity for the next frame's commands
  for (std::size_t i = 0; i < shaderFillCount_; ++i) shaderFills_[i].release();
  shaderFillCount_ = 0;
  bounds_ = Rectangle();
  hasBounds_ = false;
  ++version_;
}

GraphicsCommand& Graphics::append(GraphicsCommand::Kind kind) {
  ++version_;
  GraphicsCommand& cmd = commands_.emplace_back();
  cmd.kind = kind;
  return cmd;
}

void Graphics::includePoint(double x, double y) {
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
  if (shaderFillCount_ == shaderFills_.size()) shaderFills_.emplace_back();
  shaderFills_[shaderFillCount_].capture(shader);
  cmd.shaderFill = static_cast<int>(shaderFillCount_++);
}

void Graphics::endFill() { append(GraphicsCommand::Kind::EndFill); }

void Graphics::drawRect(double x, double y, double width, double height) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::DrawRect);
  cmd.n[0] = x;
  cmd.n[1] = y;
  cmd.n[2] = width;
  cmd.n[3] = height;
  includePoint(x, y);
  includePoint(x + width, y + height);
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, radius * 2, radius * 2); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::DrawEllipse);
  cmd.n[0] = x;
  cmd.n[1] = y;
  cmd.n[2] = width;
  cmd.n[3] = height;
  includePoint(x, y);
  includePoint(x + width, y + height);
}

void Graphics::drawTriangles(const rt::Ref<FloatVector>& vertices, const rt::Ref<IntVector>& indices,
                             const rt::Ref<FloatVector>& uvtData, TriangleCulling culling) {
  if (!vertices) return;
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::DrawTriangles);
  cmd.floats1 = vertices;
  cmd.ints = indices;
  cmd.floats2 = uvtData;
  cmd.culling = culling;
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

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::LineStyle);
  cmd.n[0] = std::isnan(thickness) ? -1.0 : thickness;
  cmd.n[1] = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  cmd.color = color & 0xFFFFFF;
}

void Graphics::moveTo(double x, double y) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::MoveTo);
  cmd.n[0] = x;
  cmd.n[1] = y;
  includePoint(x, y);
}

void Graphics::lineTo(double x, double y) {
  GraphicsCommand& cmd = append(GraphicsCommand::Kind::LineTo);
  cmd.n[0] = x;
  cmd.n[1] = y;
  includePoint(x, y);
}

}  // namespace display

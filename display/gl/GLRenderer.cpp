#include "display/gl/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/BitmapData.h"
#include "display/ChildPlacement.h"
#include "display/EllipseOutline.h"
#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"
#include "display/PixelOps.h"
#include "display/ShaderFillState.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLTexture.h"
#include "runtime/Trace.h"

namespace display {

namespace {

// Attribute parameters a program may have beyond the renderer's own.
constexpr std::size_t kMaxAttributeSlots = 16;

bool sameClip(const int* a, const int* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; }

// Signed area in local coordinates, the same rule the CPU renderer culls by.
double windingArea(const double* xy) {
  return (xy[4] - xy[0]) * (xy[3] - xy[1]) - (xy[5] - xy[1]) * (xy[2] - xy[0]);
}

void setBlend(BlendMode mode) {
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
    case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Screen: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
    case BlendMode::Subtract:
      glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
  }
}

void setUniform(const GLProgram::UniformSlot& slot, const std::vector<float>& v) {
  auto at = [&](std::size_t i) { return i < v.size() ? v[i] : 0.0f; };
  switch (slot.type) {
    case ShaderParameterType::Bool: case ShaderParameterType::Int: glUniform1i(slot.location, static_cast<int>(at(0))); break;
    case ShaderParameterType::Bool2: case ShaderParameterType::Int2:
      glUniform2i(slot.location, static_cast<int>(at(0)), static_cast<int>(at(1))); break;
    case ShaderParameterType::Bool3: case ShaderParameterType::Int3:
      glUniform3i(slot.location, static_cast<int>(at(0)), static_cast<int>(at(1)), static_cast<int>(at(2))); break;
    case ShaderParameterType::Bool4: case ShaderParameterType::Int4:
      glUniform4i(slot.location, static_cast<int>(at(0)), static_cast<int>(at(1)), static_cast<int>(at(2)),
                  static_cast<int>(at(3))); break;
    case ShaderParameterType::Float: glUniform1f(slot.location, at(0)); break;
    case ShaderParameterType::Float2: glUniform2f(slot.location, at(0), at(1)); break;
    case ShaderParameterType::Float3: glUniform3f(slot.location, at(0), at(1), at(2)); break;
    case ShaderParameterType::Float4: glUniform4f(slot.location, at(0), at(1), at(2), at(3)); break;
    case ShaderParameterType::Matrix2x2: if (v.size() >= 4) glUniformMatrix2fv(slot.location, 1, GL_FALSE, v.data()); break;
    case ShaderParameterType::Matrix3x3: if (v.size() >= 9) glUniformMatrix3fv(slot.location, 1, GL_FALSE, v.data()); break;
    case ShaderParameterType::Matrix4x4: if (v.size() >= 16) glUniformMatrix4fv(slot.location, 1, GL_FALSE, v.data()); break;
    default: break;
  }
}

void setTextureParameters(GLTexture& texture, TextureFilter filter, bool wrap) {
  if (texture.parametersSet && texture.filter == filter && texture.wrap == wrap) return;
  const GLint f = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  const GLint w = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  texture.filter = filter;
  texture.wrap = wrap;
  texture.parametersSet = true;
}

}  // namespace

// Everything a fill needs to produce vertices.
struct GLRenderer::Paint {
  Batch batch;
  bool usable = false;
  double textureWidth = 1, textureHeight = 1;
  float multiplier[4] = {1, 1, 1, 1};
  float offset[4] = {0, 0, 0, 0};
  float alpha = 1;
  bool solid = false;          // a solid colour: samples the white texel
  // The shader fill's copied values for each of the program's attribute slots.
  const ShaderFillState::ParameterCopy* attributeValues[kMaxAttributeSlots] = {};
  Matrix inverseFillMatrix;    // shape space to texel space for bitmap fills
};

bool GLRenderer::Batch::operator==(const Batch& o) const {
  return program == o.program && fill == o.fill && texture == o.texture && filter == o.filter && wrap == o.wrap &&
         blend == o.blend && hasColorTransform == o.hasColorTransform && scissor == o.scissor && clipSet == o.clipSet &&
         (!scissor || sameClip(clip, o.clip));
}

GLRenderer::GLRenderer() : contextGeneration_(GLTexture::liveContextGeneration) {
  defaultShader_ = rt::make<GraphicsShader>();
  white_ = rt::make<BitmapData>(1, 1, true, 0xFFFFFFFF);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  vertices_.resize(4 * 1024 * 16);
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  hasStencil_ = stencilBits > 0;
  indices_.resize(6 * 1024);
}

GLRenderer::~GLRenderer() {
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  // Drop our own GL objects now, then forget the rest: the context goes with us.
  white_->setTexture(nullptr);
  defaultShader_->setProgramHandle(nullptr);
  ++GLTexture::liveContextGeneration;
}

void GLRenderer::render(const DisplayObject& root, int width, int height, uint32_t background) {
  viewportWidth_ = std::max(1, width);
  viewportHeight_ = std::max(1, height);
  drawCalls_ = 0;
  clipQuads_.clear();
  clipSetQuads_.clear();
  clipSets_.clear();
  currentClipSet_ = 0;
  stencilClipSet_ = -1;
  glViewport(0, 0, viewportWidth_, viewportHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glClearColor(((background >> 16) & 0xFF) / 255.0f, ((background >> 8) & 0xFF) / 255.0f, (background & 0xFF) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Window pixels (y down) to clip space, column-major.
  std::fill(std::begin(projection_), std::end(projection_), 0.0f);
  projection_[0] = 2.0f / viewportWidth_;
  projection_[5] = -2.0f / viewportHeight_;
  projection_[10] = -1.0f;
  projection_[12] = -1.0f;
  projection_[13] = 1.0f;
  projection_[15] = 1.0f;
  if (root.visible()) {
    ColorTransform ct = root.colorTransformRef();
    ct.alphaMultiplier *= root.alpha();
    Matrix m = root.localMatrix();
    std::optional<Rectangle> clip;
    if (auto scroll = root.scrollRect()) {
      Matrix inner;
      inner.translate(-scroll->x, -scroll->y);
      inner.concat(m);
      const Point a = m.transformPoint(0, 0), b = m.transformPoint(scroll->width, scroll->height);
      clip = Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
      m = inner;
    }
    renderTree(root, m, ct, root.blendMode(), clip);
  }
  flush();
  batchOpen_ = false;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
}

void GLRenderer::renderTree(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct,
                            BlendMode blend, const std::optional<Rectangle>& clip) {
  if (clip && clip->isEmpty()) return;
  if (const BitmapData* bmp = object.drawnBitmap(); bmp && bmp->width() > 0 && bmp->height() > 0) {
    drawBitmap(*bmp, object.drawnBitmapSmoothing(), matrix, ct, blend, clip);
  }
  if (const Graphics* g = object.drawnGraphics(); g && g->commandCount() > 0) renderGraphics(*g, matrix, ct, blend, clip);
  const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
  if (!container) return;
  for (const auto& child : container->children()) {
    if (!child->visible() || child->alpha() <= 0) continue;
    const ChildPlacement place = ChildPlacement::of(*child, matrix, ct, blend);
    std::optional<Rectangle> childClip = clip;
    const int outerClipSet = currentClipSet_;
    bool pushedQuad = false;
    if (place.clipped) {
      childClip = clip ? clip->intersection(place.clipBounds) : place.clipBounds;
      if (!place.clipAxisAligned && hasStencil_ && clipQuads_.size() < 255) {
        clipQuads_.push_back(place.clipCorners);
        pushedQuad = true;
        clipSets_.emplace_back(clipSetQuads_.size(), clipQuads_.size());
        clipSetQuads_.insert(clipSetQuads_.end(), clipQuads_.begin(), clipQuads_.end());
        currentClipSet_ = static_cast<int>(clipSets_.size());
      }
    }
    renderTree(*child, place.content, place.colorTransform, place.blend, childClip);
    if (pushedQuad) clipQuads_.pop_back();
    currentClipSet_ = outerClipSet;
  }
}

GLProgram* GLRenderer::programFor(Shader& shader) {
  auto* program = static_cast<GLProgram*>(shader.programHandle());
  if (program && program->contextGeneration == contextGeneration_ && program->sourceVersion == shader.sourceVersion()) {
    return program->failed ? nullptr : program;
  }
  auto fresh = std::make_unique<GLProgram>(contextGeneration_);
  if (!fresh->build(shader)) RT_TRACE(("shader did not build: " + fresh->error).c_str());
  program = fresh.get();
  shader.setProgramHandle(std::move(fresh));
  return program->failed ? nullptr : program;
}

GLTexture* GLRenderer::textureFor(const BitmapData& constBitmap) {
  // The GL copy is a cache of the pixels, not part of the bitmap's value.
  auto& bitmap = const_cast<BitmapData&>(constBitmap);
  auto* texture = static_cast<GLTexture*>(bitmap.texture());
  if (texture && texture->contextGeneration != contextGeneration_) texture = nullptr;
  if (texture && texture->uploadedVersion == bitmap.version()) return texture;
  if (!texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    auto fresh = std::make_unique<GLTexture>(id, contextGeneration_);
    texture = fresh.get();
    bitmap.setTexture(std::move(fresh));
  }
  if (batchOpen_ && batch_.texture == texture) flush();  // the open batch still samples the old pixels
  const int w = bitmap.width(), h = bitmap.height();
  uploadScratch_.resize(static_cast<std::size_t>(w) * h * 4);
  const uint32_t* src = bitmap.pixels();
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const uint32_t p = pixel::premultipliedArgb(src[i]);
    uploadScratch_[4 * i] = (p >> 16) & 0xFF;
    uploadScratch_[4 * i + 1] = (p >> 8) & 0xFF;
    uploadScratch_[4 * i + 2] = p & 0xFF;
    uploadScratch_[4 * i + 3] = p >> 24;
  }
  glBindTexture(GL_TEXTURE_2D, texture->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (texture->width == w && texture->height == h) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
    texture->width = w;
    texture->height = h;
    texture->parametersSet = false;
  }
  texture->uploadedVersion = bitmap.version();
  return texture;
}


GLRenderer::Paint GLRenderer::basePaint(const ColorTransform& ct, BlendMode blend, const std::optional<Rectangle>& clip) {
  Paint paint;
  paint.batch.blend = blend;
  paint.batch.clipSet = currentClipSet_;
  if (clip) {
    paint.batch.scissor = true;
    // Within the viewport: the scissor box takes GL ints and nothing outside is drawn anyway.
    paint.batch.clip[0] = std::clamp(pixel::floorToInt(clip->x), 0, viewportWidth_);
    paint.batch.clip[1] = std::clamp(pixel::floorToInt(clip->y), 0, viewportHeight_);
    paint.batch.clip[2] = std::max(0, std::clamp(pixel::ceilToInt(clip->right()), 0, viewportWidth_) - paint.batch.clip[0]);
    paint.batch.clip[3] = std::max(0, std::clamp(pixel::ceilToInt(clip->bottom()), 0, viewportHeight_) - paint.batch.clip[1]);
  }
  paint.multiplier[0] = static_cast<float>(ct.redMultiplier);
  paint.multiplier[1] = static_cast<float>(ct.greenMultiplier);
  paint.multiplier[2] = static_cast<float>(ct.blueMultiplier);
  paint.multiplier[3] = 1.0f;
  paint.offset[0] = static_cast<float>(ct.redOffset);
  paint.offset[1] = static_cast<float>(ct.greenOffset);
  paint.offset[2] = static_cast<float>(ct.blueOffset);
  paint.offset[3] = static_cast<float>(ct.alphaOffset);
  paint.alpha = static_cast<float>(ct.alphaMultiplier);
  return paint;
}

bool GLRenderer::setupTexturePaint(Paint& paint, const BitmapData& bitmap, bool smooth, bool repeat) {
  if (bitmap.width() == 0 || bitmap.height() == 0) return false;
  paint.batch.program = programFor(*defaultShader_);
  if (!paint.batch.program) return false;
  paint.batch.texture = textureFor(bitmap);
  paint.batch.filter = smooth ? TextureFilter::Linear : TextureFilter::Nearest;
  paint.batch.wrap = repeat;
  paint.batch.hasColorTransform = true;
  paint.textureWidth = bitmap.width();
  paint.textureHeight = bitmap.height();
  paint.usable = true;
  return true;
}

bool GLRenderer::setupSolidPaint(Paint& paint, uint32_t rgb, double alpha) {
  if (!setupTexturePaint(paint, *white_, false, false)) return false;
  paint.solid = true;
  paint.multiplier[0] *= ((rgb >> 16) & 0xFF) / 255.0f;
  paint.multiplier[1] *= ((rgb >> 8) & 0xFF) / 255.0f;
  paint.multiplier[2] *= (rgb & 0xFF) / 255.0f;
  paint.multiplier[3] = static_cast<float>(alpha);
  return true;
}

bool GLRenderer::setupShaderPaint(Paint& paint, const ShaderFillState& fill, const ColorTransform& ct) {
  if (!fill.shader) return false;
  paint.batch.program = programFor(*fill.shader);
  if (!paint.batch.program) return false;
  paint.batch.fill = &fill;
  const auto& slots = paint.batch.program->attributes;
  for (std::size_t i = 0; i < slots.size() && i < kMaxAttributeSlots; ++i) {
    paint.attributeValues[i] = slots[i].parameter ? fill.find(slots[i].parameter) : nullptr;
  }
  const BitmapData* primary = nullptr;
  for (const auto& in : fill.inputs) {
    if (!in.bitmap || in.bitmap->width() == 0 || in.bitmap->height() == 0) continue;
    GLTexture* texture = textureFor(*in.bitmap);  // upload now: never while a batch is being drawn
    if (!primary || (in.input && in.input->name() == "bitmap")) {
      primary = in.bitmap.get();
      paint.batch.texture = texture;
      paint.batch.filter = in.filter;
      paint.batch.wrap = in.wrap;
    }
  }
  if (!primary) return false;  // nothing to sample
  paint.textureWidth = primary->width();
  paint.textureHeight = primary->height();
  paint.batch.hasColorTransform = ct.redMultiplier != 1 || ct.greenMultiplier != 1 || ct.blueMultiplier != 1 ||
                                  ct.redOffset != 0 || ct.greenOffset != 0 || ct.blueOffset != 0 ||
                                  ct.alphaOffset != 0;
  paint.usable = true;
  return true;
}

void GLRenderer::drawBitmap(const BitmapData& bitmap, bool smooth, const Matrix& m, const ColorTransform& ct,
                            BlendMode blend, const std::optional<Rectangle>& clip) {
  Paint paint = basePaint(ct, blend, clip);
  if (!setupTexturePaint(paint, bitmap, smooth, false)) return;
  const double xy[8] = {0, 0, double(bitmap.width()), 0, double(bitmap.width()), double(bitmap.height()), 0,
                        double(bitmap.height())};
  drawPolygon(paint, xy, 4, m);
}

void GLRenderer::renderGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                                const std::optional<Rectangle>& clip) {
  Paint fill;
  Paint line;
  double lineThickness = -1;
  double penX = 0, penY = 0;
  BlendMode current = blend;
  for (const GraphicsCommand& cmd : graphics.commands()) {
    switch (cmd.kind) {
      case GraphicsCommand::Kind::BeginFill:
        fillPath(fill, m);
        fill = basePaint(ct, current, clip);
        setupSolidPaint(fill, cmd.color, cmd.n[0]);
        break;
      case GraphicsCommand::Kind::BeginBitmapFill:
        fillPath(fill, m);
        fill = basePaint(ct, current, clip);
        if (cmd.bitmap && setupTexturePaint(fill, *cmd.bitmap, cmd.smooth, cmd.repeat) && cmd.hasMatrix) {
          fill.inverseFillMatrix = cmd.matrix;
          if (!fill.inverseFillMatrix.invert()) fill.usable = false;
        }
        break;
      case GraphicsCommand::Kind::BeginShaderFill:
        fillPath(fill, m);
        fill = basePaint(ct, current, clip);
        if (cmd.shaderFill >= 0) setupShaderPaint(fill, graphics.shaderFill(cmd.shaderFill), ct);
        break;
      case GraphicsCommand::Kind::EndFill:
        fillPath(fill, m);
        fill.usable = false;
        break;
      case GraphicsCommand::Kind::OverrideBlendMode:
        current = cmd.blend == BlendMode::Normal ? blend : cmd.blend;
        fill.batch.blend = current;
        line.batch.blend = current;
        break;
      case GraphicsCommand::Kind::DrawRect: {
        const double x = cmd.n[0], y = cmd.n[1], w = cmd.n[2], h = cmd.n[3];
        const double xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
        drawPolygon(fill, xy, 4, m);
        break;
      }
      case GraphicsCommand::Kind::DrawEllipse: {
        double xy[EllipseOutline::kSegments * 2];
        EllipseOutline::write(cmd.n[0], cmd.n[1], cmd.n[2], cmd.n[3], xy);
        drawPolygon(fill, xy, EllipseOutline::kSegments, m);
        break;
      }
      case GraphicsCommand::Kind::DrawTriangles:
        drawTriangles(fill, cmd, m);
        break;
      case GraphicsCommand::Kind::DrawQuads:
        drawQuads(fill, cmd, m);
        break;
      case GraphicsCommand::Kind::LineStyle:
        lineThickness = cmd.n[0];
        line = basePaint(ct, current, clip);
        if (lineThickness >= 0) setupSolidPaint(line, cmd.color, cmd.n[1]);
        break;
      case GraphicsCommand::Kind::MoveTo:
        fillPath(fill, m);
        penX = cmd.n[0];
        penY = cmd.n[1];
        break;
      case GraphicsCommand::Kind::LineTo:
        if (fill.usable) {
          if (path_.empty()) path_.insert(path_.end(), {penX, penY});
          path_.insert(path_.end(), {cmd.n[0], cmd.n[1]});
        }
        drawLine(line, lineThickness, penX, penY, cmd.n[0], cmd.n[1], m);
        penX = cmd.n[0];
        penY = cmd.n[1];
        break;
      case GraphicsCommand::Kind::DrawCircle:
        break;  // recorded as an ellipse
    }
  }
  fillPath(fill, m);
}

void GLRenderer::fillPath(const Paint& paint, const Matrix& m) {
  const std::size_t points = path_.size() / 2;
  if (points >= 3 && paint.usable) {
    const std::vector<uint32_t>& tris = triangulator_.triangulate(path_.data(), points);
    begin(paint.batch);
    uint32_t base = 0;
    for (std::size_t k = 0; k < points; ++k) {
      double u = 0.5, v = 0.5;
      if (!paint.solid) {
        const Point t = paint.inverseFillMatrix.transformPoint(path_[2 * k], path_[2 * k + 1]);
        u = t.x;
        v = t.y;
      }
      const uint32_t n = vertex(paint, m, path_[2 * k], path_[2 * k + 1], u, v, k);
      if (k == 0) base = n;
    }
    for (std::size_t t = 0; t + 3 <= tris.size(); t += 3) index(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
  }
  path_.clear();
}

void GLRenderer::drawPolygon(const Paint& paint, const double* xy, int count, const Matrix& m) {
  if (!paint.usable || count < 3) return;
  begin(paint.batch);
  auto texel = [&](int i, double& u, double& v) {
    if (paint.solid) { u = 0.5; v = 0.5; return; }
    const Point t = paint.inverseFillMatrix.transformPoint(xy[2 * i], xy[2 * i + 1]);
    u = t.x;
    v = t.y;
  };
  uint32_t base = 0;
  for (int k = 0; k < count; ++k) {
    double u, v;
    texel(k, u, v);
    const uint32_t n = vertex(paint, m, xy[2 * k], xy[2 * k + 1], u, v, static_cast<std::size_t>(k));
    if (k == 0) base = n;
  }
  // A fan: the shapes drawn here are convex.
  for (int i = 1; i + 1 < count; ++i) index(base, base + i, base + i + 1);
}

void GLRenderer::drawLine(const Paint& paint, double thickness, double x0, double y0, double x1, double y1,
                          const Matrix& m) {
  if (!paint.usable || thickness < 0) return;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  if (len == 0) return;
  const double half = std::max(thickness, 1.0) / 2;
  const double nx = -dy / len * half, ny = dx / len * half;
  const double xy[8] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny};
  drawPolygon(paint, xy, 4, m);
}

void GLRenderer::drawQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  if (!paint.usable || paint.solid) return;
  const FloatVector& rects = *cmd.floats1;
  const std::size_t rectCount = rects.length() / 4;
  const std::size_t quadCount = cmd.ints ? cmd.ints->length() : rectCount;
  const FloatVector* tr = cmd.floats2.get();
  const bool full = tr && tr->length() >= quadCount * 6;
  const bool translateOnly = !full && tr && tr->length() >= quadCount * 2;
  begin(paint.batch);
  for (std::size_t q = 0; q < quadCount; ++q) {
    const int64_t r = cmd.ints ? (*cmd.ints)[q] : static_cast<int64_t>(q);
    if (r < 0 || static_cast<std::size_t>(r) >= rectCount) continue;  // never read past the rectangles
    const double rx = rects[4 * r], ry = rects[4 * r + 1], rw = rects[4 * r + 2], rh = rects[4 * r + 3];
    Matrix quad;
    if (full) {
      quad.setTo((*tr)[6 * q], (*tr)[6 * q + 1], (*tr)[6 * q + 2], (*tr)[6 * q + 3], (*tr)[6 * q + 4], (*tr)[6 * q + 5]);
    } else if (translateOnly) {
      quad.translate((*tr)[2 * q], (*tr)[2 * q + 1]);
    }
    quad.concat(m);
    const std::size_t base = q * 4;  // per-vertex attribute values: 4 per quad
    const uint32_t topLeft = vertex(paint, quad, 0, 0, rx, ry, base);
    vertex(paint, quad, rw, 0, rx + rw, ry, base + 1);
    vertex(paint, quad, 0, rh, rx, ry + rh, base + 2);
    vertex(paint, quad, rw, rh, rx + rw, ry + rh, base + 3);
    index(topLeft, topLeft + 1, topLeft + 3);
    index(topLeft, topLeft + 3, topLeft + 2);
  }
}

void GLRenderer::drawTriangles(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  if (!paint.usable) return;
  const FloatVector& v = *cmd.floats1;
  const std::size_t vertexCount = v.length() / 2;
  const FloatVector* uvt = cmd.floats2.get();
  const bool hasUv = !paint.solid && uvt && uvt->length() >= vertexCount * 2;
  const std::size_t indexCount = cmd.ints ? cmd.ints->length() : vertexCount;
  begin(paint.batch);
  for (std::size_t t = 0; t + 3 <= indexCount; t += 3) {
    std::size_t idx[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const int64_t i = cmd.ints ? (*cmd.ints)[t + k] : static_cast<int64_t>(t + k);
      if (i < 0 || static_cast<std::size_t>(i) >= vertexCount) { valid = false; break; }
      idx[k] = static_cast<std::size_t>(i);
    }
    if (!valid) continue;
    const double xy[6] = {v[2 * idx[0]], v[2 * idx[0] + 1], v[2 * idx[1]], v[2 * idx[1] + 1], v[2 * idx[2]],
                          v[2 * idx[2] + 1]};
    if (cmd.culling != TriangleCulling::None) {
      const double area = windingArea(xy);
      if ((cmd.culling == TriangleCulling::Positive && area > 0) || (cmd.culling == TriangleCulling::Negative && area < 0)) continue;
    }
    for (int k = 0; k < 3; ++k) {
      double u = 0.5, w = 0.5;
      if (hasUv) {
        u = (*uvt)[2 * idx[k]] * paint.textureWidth;
        w = (*uvt)[2 * idx[k] + 1] * paint.textureHeight;
      } else if (!paint.solid) {
        const Point p = paint.inverseFillMatrix.transformPoint(xy[2 * k], xy[2 * k + 1]);
        u = p.x;
        w = p.y;
      }
      const uint32_t n = vertex(paint, m, xy[2 * k], xy[2 * k + 1], u, w, idx[k]);
      if (k == 2) index(n - 2, n - 1, n);
    }
  }
}

void GLRenderer::begin(const Batch& batch) {
  if (batchOpen_ && batch_ == batch) return;
  flush();
  batch_ = batch;
  batchOpen_ = true;
}

uint32_t GLRenderer::vertex(const Paint& paint, const Matrix& m, double x, double y, double u, double v,
                            std::size_t vertexIndex) {
  const GLProgram& program = *paint.batch.program;
  if (vertexFloats_ + program.stride > vertices_.size()) vertices_.resize(vertices_.size() * 2 + program.stride);
  float* out = vertices_.data() + vertexFloats_;
  vertexFloats_ += program.stride;
  if (program.positionOffset >= 0) {
    out[program.positionOffset] = static_cast<float>(m.a * x + m.c * y + m.tx);
    out[program.positionOffset + 1] = static_cast<float>(m.b * x + m.d * y + m.ty);
  }
  if (program.textureCoordOffset >= 0) {
    out[program.textureCoordOffset] = static_cast<float>(u / paint.textureWidth);
    out[program.textureCoordOffset + 1] = static_cast<float>(v / paint.textureHeight);
  }
  if (program.alphaOffset >= 0) out[program.alphaOffset] = paint.alpha;
  if (program.colorMultiplierOffset >= 0) std::copy_n(paint.multiplier, 4, out + program.colorMultiplierOffset);
  if (program.colorOffsetOffset >= 0) std::copy_n(paint.offset, 4, out + program.colorOffsetOffset);
  for (std::size_t s = 0; s < program.attributes.size(); ++s) {
    const GLProgram::AttributeSlot& slot = program.attributes[s];
    if (!slot.parameter) continue;
    const ShaderFillState::ParameterCopy* copy = s < kMaxAttributeSlots ? paint.attributeValues[s] : nullptr;
    for (int c = 0; c < slot.components; ++c) {
      float value = 0;
      if (copy) {
        const std::size_t i = vertexIndex * slot.components + c;
        // One value for every vertex, or one per vertex; missing values read as 0.
        if (i < copy->values.size()) value = copy->values[i];
        else if (copy->values.size() == static_cast<std::size_t>(slot.components)) value = copy->values[c];
      }
      out[slot.offset + c] = value;
    }
  }
  return vertexCount_++;
}

void GLRenderer::index(uint32_t a, uint32_t b, uint32_t c) {
  if (indexCount_ + 3 > indices_.size()) indices_.resize(indices_.size() * 2 + 3);
  indices_[indexCount_++] = a;
  indices_[indexCount_++] = b;
  indices_[indexCount_++] = c;
}

void GLRenderer::flush() {
  if (indexCount_ == 0 || !batchOpen_) {
    vertexFloats_ = 0;
    vertexCount_ = 0;
    indexCount_ = 0;
    return;
  }
  applyBatchState();
  const GLProgram& program = *batch_.program;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const std::size_t bytes = vertexFloats_ * sizeof(float);
  if (bytes > vertexBufferBytes_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STREAM_DRAW);
    vertexBufferBytes_ = bytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  }
  const GLsizei stride = program.stride * static_cast<GLsizei>(sizeof(float));
  for (const GLProgram::AttributeSlot& slot : program.attributes) {
    glEnableVertexAttribArray(slot.location);
    glVertexAttribPointer(slot.location, slot.components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(slot.offset) * sizeof(float)));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const std::size_t indexBytes = indexCount_ * sizeof(uint32_t);
  if (indexBytes > indexBufferBytes_) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices_.data(), GL_STREAM_DRAW);
    indexBufferBytes_ = indexBytes;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
  for (const GLProgram::AttributeSlot& slot : program.attributes) glDisableVertexAttribArray(slot.location);
  ++drawCalls_;
  vertexFloats_ = 0;
  vertexCount_ = 0;
  indexCount_ = 0;
}

void GLRenderer::applyBatchState() {
  const GLProgram& program = *batch_.program;
  if (batch_.clipSet != 0) {
    if (stencilClipSet_ != batch_.clipSet) drawStencilClip(batch_.clipSet);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(clipSets_[static_cast<std::size_t>(batch_.clipSet - 1)].second), 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  glUseProgram(program.program);  // after the stencil, which draws with its own program
  if (program.matrixLocation >= 0) glUniformMatrix4fv(program.matrixLocation, 1, GL_FALSE, projection_);
  if (program.hasColorTransformLocation >= 0) glUniform1i(program.hasColorTransformLocation, batch_.hasColorTransform ? 1 : 0);
  if (batch_.texture && program.textureSizeLocation >= 0) {
    glUniform2f(program.textureSizeLocation, static_cast<float>(batch_.texture->width), static_cast<float>(batch_.texture->height));
  }
  setBlend(batch_.blend);
  if (batch_.scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(batch_.clip[0], viewportHeight_ - batch_.clip[1] - batch_.clip[3], batch_.clip[2], batch_.clip[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  for (const GLProgram::SamplerSlot& slot : program.samplers) {
    GLTexture* texture = batch_.texture;
    TextureFilter filter = batch_.filter;
    bool wrap = batch_.wrap;
    if (batch_.fill) {
      for (const auto& in : batch_.fill->inputs) {
        if (in.input != slot.input || !in.bitmap) continue;
        texture = static_cast<GLTexture*>(in.bitmap->texture());
        filter = in.filter;
        wrap = in.wrap;
      }
    }
    glActiveTexture(GL_TEXTURE0 + slot.unit);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    if (texture) setTextureParameters(*texture, filter, wrap);
    glUniform1i(slot.location, slot.unit);
  }
  glActiveTexture(GL_TEXTURE0);
  if (batch_.fill) {
    for (const GLProgram::UniformSlot& slot : program.uniforms) {
      const ShaderFillState::ParameterCopy* copy = batch_.fill->find(slot.parameter);
      if (copy && copy->hasValue) setUniform(slot, copy->values);
    }
  }
}

void GLRenderer::drawStencilClip(int clipSet) {
  GLProgram* program = programFor(*defaultShader_);
  if (!program || program->positionOffset < 0) return;
  const auto [offset, count] = clipSets_[static_cast<std::size_t>(clipSet - 1)];
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_STENCIL_TEST);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glUseProgram(program->program);
  if (program->matrixLocation >= 0) glUniformMatrix4fv(program->matrixLocation, 1, GL_FALSE, projection_);
  const std::size_t stride = static_cast<std::size_t>(program->stride);
  stencilVertices_.assign(stride * 6, 0.0f);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  for (const GLProgram::AttributeSlot& slot : program->attributes) {
    glEnableVertexAttribArray(slot.location);
    glVertexAttribPointer(slot.location, slot.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(slot.offset) * sizeof(float)));
  }
  // Level k of the stencil means "inside the first k quads": each quad raises
  // the pixels that were inside all quads before it.
  for (std::size_t q = 0; q < count; ++q) {
    const std::array<Point, 4>& quad = clipSetQuads_[offset + q];
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int v = 0; v < 6; ++v) {
      stencilVertices_[v * stride + program->positionOffset] = static_cast<float>(quad[corners[v]].x);
      stencilVertices_[v * stride + program->positionOffset + 1] = static_cast<float>(quad[corners[v]].y);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stencilVertices_.size() * sizeof(float)),
                 stencilVertices_.data(), GL_STREAM_DRAW);
    vertexBufferBytes_ = 0;  // the batch upload must re-specify the buffer's size
    glStencilFunc(GL_EQUAL, static_cast<GLint>(q), 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  for (const GLProgram::AttributeSlot& slot : program->attributes) glDisableVertexAttribArray(slot.location);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  stencilClipSet_ = clipSet;
}

std::vector<uint32_t> GLRenderer::readPixels(int width, int height) const {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint32_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;  // GL rows go up
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      out[static_cast<std::size_t>(y) * width + x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  }
  return out;
}

}  // namespace display

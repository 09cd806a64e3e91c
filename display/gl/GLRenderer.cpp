/*
 * Draws a display tree with OpenGL by gathering vertices into batches of equal state. render()
 * walks the tree; each bitmap or fill becomes a Paint, begin() opens or continues a batch for it,
 * the vertices go straight into a stream buffer, and flush() turns them into one draw call.
 * Textures are cached copies of bitmaps, compared by version, and are sent on first use or a band
 * at a time ahead of it. What is known to be opaque is drawn without blending and can spare hidden
 * commands and the frame's clear. The open batch is shared state, so begin() comes before its
 * vertices, and a texture it samples is changed only after a flush.
 */
#include "display/gl/GLRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

#include "display/BitmapData.h"
#include "display/ChildPlacement.h"
#include "display/EllipseOutline.h"
#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"
#include "display/PixelOps.h"
#include "display/QuadWalk.h"
#include "display/ShaderFillState.h"
#include "display/TextureUploads.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLTexture.h"
#include "display/gl/QuadSplit.h"
#include "display/gl/TexelRegionFinder.h"
#include "display/gl/TextureTiles.h"
#include "runtime/Trace.h"

namespace display {

namespace {

// Attribute parameters a program may have beyond the renderer's own.
constexpr std::size_t kMaxAttributeSlots = 16;

// Bytes of vertex storage mapped at least, so small batches share a buffer.
constexpr std::size_t kSmallestVertexStore = 256 * 1024;

bool sameClip(const int* a, const int* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; }

// Signed area in local coordinates, the same rule the CPU renderer culls by.
double windingArea(const double* xy) {
  // For (0, 0), (1, 0), (0, 1) this is 0 · 0 − 1 · 1 = −1: a triangle that runs clockwise with y
  // pointing down has a negative area.
  return (xy[4] - xy[0]) * (xy[3] - xy[1]) - (xy[5] - xy[1]) * (xy[2] - xy[0]);
}

// The factors expect colours already multiplied by their alpha, which is why the source enters
// Normal with GL_ONE. The equation is set first each time, since Subtract leaves another one
// behind in the context. A mode without a case of its own draws like Normal.
void setBlend(BlendMode mode) {
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
    case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Screen: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
    case BlendMode::Subtract:
      // Reversed, the equation is destination minus source: 0.75 on the target under a source of
      // 0.25 leaves 0.5.
      glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
  }
}

// Sends one captured parameter to the program in use. For scalars and vectors, missing values are
// sent as 0. A matrix with too few values is not sent at all, because GL would read the missing
// ones from the part of `values` that was never written.
void setUniform(const GLProgram::UniformSlot& slot, const ShaderFillState::ParameterCopy& copy) {
  // At most a 4 × 4 matrix's worth, as floats.
  constexpr std::size_t kMost = 16;
  float values[kMost];
  const std::size_t count = std::min(copy.count(), kMost);
  for (std::size_t i = 0; i < count; ++i) values[i] = copy.value(i);
  auto at = [&](std::size_t i) { return i < count ? values[i] : 0.0f; };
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
    case ShaderParameterType::Matrix2x2: if (count >= 4) glUniformMatrix2fv(slot.location, 1, GL_FALSE, values); break;
    case ShaderParameterType::Matrix3x3: if (count >= 9) glUniformMatrix3fv(slot.location, 1, GL_FALSE, values); break;
    case ShaderParameterType::Matrix4x4: if (count >= 16) glUniformMatrix4fv(slot.location, 1, GL_FALSE, values); break;
    default: break;
  }
}

// The renderer's texel × colour program: what a shader fill comes to when its
// shader vouches for that form (Shader::vertexTint). Alpha travels as a float,
// the colour's multipliers as four bytes.
const char* kTintVertexSource = R"(attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute float openfl_Alpha;
attribute vec4 openfl_Tint;
uniform mat4 openfl_Matrix;
varying vec2 openfl_TextureCoordv;
varying vec4 openfl_Tintv;
void main(void) {
  openfl_TextureCoordv = openfl_TextureCoord;
  openfl_Tintv = vec4(openfl_Tint.rgb * openfl_Alpha, openfl_Alpha);
  gl_Position = openfl_Matrix * openfl_Position;
}
)";

// Texel and tint both carry colour already multiplied by alpha, so one product of all four
// components gives a result in the same form, ready for the blend factors of setBlend().
const char* kTintFragmentSource = R"(varying vec2 openfl_TextureCoordv;
varying vec4 openfl_Tintv;
uniform sampler2D bitmap;
void main(void) {
  gl_FragColor = texture2D(bitmap, openfl_TextureCoordv) * openfl_Tintv;
}
)";

// Value c of vertex i of a captured attribute: one value per vertex, or one
// for every vertex; missing values read as 0, a missing attribute as `absent`.
inline float attributeValue(const ShaderFillState::ParameterCopy* copy, std::size_t i, int c, int components,
                            float absent) {
  // With 4 components and a list of 4 values, component 2 of vertex 5 asks for position 22, which
  // is past the end, and gets value 2 of the shared set. A list of 8 values holds two vertices, so
  // the same question gives 0.
  if (!copy) return absent;
  const std::size_t count = copy->count();
  const std::size_t at = i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c);
  if (at < count) return copy->value(at);
  return count == static_cast<std::size_t>(components) ? copy->value(static_cast<std::size_t>(c)) : 0.0f;
}

// Within 0 … 1 (not a number reads as 0), rounded to the nearest 1/255;
// written so that it compiles without branches.
inline uint32_t packUnit(float value) {
  // The order of the arguments matters: std::max returns its first argument when the comparison is
  // false, and a comparison with NaN is false, so NaN becomes 0 here. With the arguments swapped
  // it would pass through to the integer conversion.
  const float clamped = std::min(1.0f, std::max(0.0f, value));
  // Adding a half before cutting off the fraction rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
  // and 1 gives 255.5, cut to 255.
  return static_cast<uint32_t>(static_cast<int32_t>(clamped * 255.0f + 0.5f));
}

// Alpha and packed colour (red, green, blue, alpha bytes in memory order) of
// vertex i under a tint.
inline void tintOf(const VertexTint& tint, float objectAlpha, std::size_t i, float& alpha, uint32_t& rgba) {
  // An unchanged tint draws the texel exactly as it is; not even the object's own alpha is
  // applied. tintedQuadsOpaque() counts on this when it skips the alpha test for such a tint.
  if (tint.unchanged) {
    alpha = 1;
    rgba = 0xFFFFFFFFu;
    return;
  }
  alpha = objectAlpha * attributeValue(tint.alphas, i, 0, 1, 1.0f);
  if (!tint.multipliers) {
    rgba = 0xFFFFFFFFu;
    return;
  }
  // The alpha multiplier scales the whole colour, as the alpha does.
  alpha *= attributeValue(tint.multipliers, i, 3, 4, 1.0f);
  // Multipliers of 1, 0.5 and 0 pack to 0xFF0080FF, red in the lowest byte. The top byte is just
  // filled: the vertex shader takes the first three components of the tint and gets its alpha from
  // the separate float.
  rgba = packUnit(attributeValue(tint.multipliers, i, 0, 4, 1.0f)) |
         packUnit(attributeValue(tint.multipliers, i, 1, 4, 1.0f)) << 8 |
         packUnit(attributeValue(tint.multipliers, i, 2, 4, 1.0f)) << 16 | 0xFF000000u;
}

// Whether every vertex of `vertices` reads 1 from the captured list of
// `components` values a vertex (null reads as 1; one vertex's worth is every
// vertex's; values missing beyond the list read as 0).
bool readsOnlyOnes(const ShaderFillState::ParameterCopy* list, std::size_t components, std::size_t vertices) {
  if (!list) return true;
  const std::size_t count = list->count();
  // A list that ends early makes the later vertices read 0, so it cannot be all ones. The test for
  // an empty list on the next line comes before the smallest and largest value are asked for. Both
  // being 1 means the entire list is 1; a different value beyond the last vertex used also gives
  // false, which costs speed but not correctness.
  if (count != components && count < components * vertices) return false;
  return count > 0 && list->minValue() == 1 && list->maxValue() == 1;
}

// Whether component `component` of every vertex of `vertices` reads 1 from
// the captured list of `components` values a vertex, under the same reading
// rules as readsOnlyOnes. A tint's colour multipliers leave an opaque texel
// opaque; only its alpha multiplier can make it show through.
bool componentReadsOnlyOnes(const ShaderFillState::ParameterCopy* list, std::size_t components,
                            std::size_t component, std::size_t vertices) {
  // The quick test settles lists of pure ones. Otherwise just the wanted component is walked: for
  // component 3, a set of 0.5, 0.5, 0.5, 1 passes, since darker colours do not let anything show
  // through.
  if (readsOnlyOnes(list, components, vertices)) return true;
  const std::size_t count = list->count();
  if (count == components) return list->value(component) == 1;
  if (count < components * vertices) return false;
  for (std::size_t i = 0; i < vertices; ++i) {
    if (list->value(i * components + component) != 1) return false;
  }
  return true;
}

// Carries four packed bytes through a float array without changing a bit. The value is not meant
// as a number: flush() declares the attribute as unsigned bytes. Copying the memory avoids reading
// an integer through a float pointer, which the language does not allow.
inline float bitsAsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Acts on the texture bound to the active unit, so the caller binds it first. Filter and wrap
// belong to the GL texture object, which is why they are remembered there and sent again only on a
// change. They must be set once before sampling: GL's default minifying filter expects mipmaps,
// and the uploads here make level 0 alone.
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
  // What two paints must have in common to share a draw call. The other members end up in the
  // vertices, so they can differ from one shape to the next within a batch.
  Batch batch;
  // Becomes true once a setup method has found a program and a texture. The drawing methods return
  // at once while it is false, so a fill that could not be prepared draws nothing.
  bool usable = false;
  // Divisors that turn texel positions into texture coordinates of 0 … 1. While a picture is drawn
  // tile by tile they hold the tile's size, not the picture's.
  double textureWidth = 1, textureHeight = 1;
  float multiplier[4] = {1, 1, 1, 1};
  float offset[4] = {0, 0, 0, 0};
  float alpha = 1;
  bool solid = false;          // a solid colour: samples the white texel
  bool tinted = false;         // drawn by the texel × colour program with `tint`
  VertexTint tint;
  // The shader fill's copied values for each of the program's attribute slots.
  const ShaderFillState::ParameterCopy* attributeValues[kMaxAttributeSlots] = {};
  // Stays the identity unless a bitmap fill brings a matrix; then a shape's local coordinates are
  // texel coordinates as they stand.
  Matrix inverseFillMatrix;    // shape space to texel space for bitmap fills
};

// Clip box and paint values are compared only while their flags say they are in force; leftovers
// in an unused box would otherwise split batches. The fill is compared by address, so two fills
// with equal values still make two batches.
bool GLRenderer::Batch::operator==(const Batch& o) const {
  return program == o.program && fill == o.fill && texture == o.texture && filter == o.filter && wrap == o.wrap &&
         blend == o.blend && hasColorTransform == o.hasColorTransform && scissor == o.scissor && clipSet == o.clipSet &&
         (!scissor || sameClip(clip, o.clip)) && constantPaint == o.constantPaint &&
         (!constantPaint || std::memcmp(paintValues, o.paintValues, sizeof paintValues) == 0) && opaque == o.opaque;
}

// Needs a current GL context. Buffers get names here and their storage with the first data. The 1
// × 1 white bitmap lets solid fills run through the same program as bitmaps, with the colour
// supplied by the multipliers.
GLRenderer::GLRenderer() : contextGeneration_(GLTexture::liveContextGeneration) {
  defaultShader_ = rt::make<GraphicsShader>();
  tintShader_ = rt::make<GraphicsShader>();
  tintShader_->glVertexSource = kTintVertexSource;
  tintShader_->glFragmentSource = kTintFragmentSource;
  tintShader_->buildParameters();
  white_ = rt::make<BitmapData>(1, 1, true, 0xFFFFFFFF);
  for (StreamBuffer& buffer : stream_) glGenBuffers(1, &buffer.id);
  glGenBuffers(1, &indexBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  glGenBuffers(1, &stencilBuffer_);
  // Sync objects and unsynchronised mapping of a range came with GL 3.0–3.2.
  int major = 0, minor = 0;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // "3.2" and "4.6" turn on the ring of fenced buffers, "2.1" does not, and openVertexStore() then
  // gives its buffer fresh storage for each batch instead.
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2) syncedStream_ = major > 3 || (major == 3 && minor >= 2);
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  // Without stencil bits, a rotated clip is reduced to its bounding rectangle, which renderTree()
  // applies as a scissor box in either case.
  hasStencil_ = stencilBits > 0;
  indices_.resize(6 * 1024);
}

GLRenderer::~GLRenderer() {
  for (StreamBuffer& buffer : stream_) {
    // One fence may stand for several buffers. releaseFence() clears it from all of them, so the
    // loop does not delete the same sync object again at a later buffer.
    if (buffer.fence) releaseFence(buffer.fence);
    if (buffer.id) glDeleteBuffers(1, &buffer.id);
  }
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (quadIndexBuffer_) glDeleteBuffers(1, &quadIndexBuffer_);
  if (stencilBuffer_) glDeleteBuffers(1, &stencilBuffer_);
  // Drop our own GL objects now, then forget the rest: the context goes with us.
  white_->setTexture(nullptr);
  defaultShader_->setProgramHandle(nullptr);
  tintShader_->setProgramHandle(nullptr);
  // Raised last: the handles dropped above still match the generation and can delete their GL
  // names, while a program held by another shader finds a different generation and leaves its name
  // alone.
  ++GLTexture::liveContextGeneration;
}

// Draws one frame: per-frame state is reset, the tree is walked, the last batch is flushed, and
// only then are textures prepared for later frames. The clip sets are emptied at the start and not
// at the end of a walk, because batches refer to them by number until they are drawn.
void GLRenderer::render(const DisplayObject& root, int width, int height, uint32_t background) {
  viewportWidth_ = std::max(1, width);
  viewportHeight_ = std::max(1, height);
  drawCalls_ = 0;
  pixels_.startFrame();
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
  background_ = background;
  // The clear is put off until the first batch is drawn. If that batch paints the viewport
  // opaquely, the clear is dropped; with the opaque shortcuts turned off it is done right away.
  clearOwed_ = true;
  batchCoversViewport_ = false;
  if (!opaqueShortcuts_) clearFrameIfOwed();
  // Window pixels (y down) to clip space, column-major.
  std::fill(std::begin(projection_), std::end(projection_), 0.0f);
  // In a viewport of 800 × 600, x = 400 becomes 400 · 2 / 800 − 1 = 0, the middle, and y = 600
  // becomes −600 · 2 / 600 + 1 = −1, the bottom edge.
  projection_[0] = 2.0f / viewportWidth_;
  projection_[5] = -2.0f / viewportHeight_;
  projection_[10] = -1.0f;
  projection_[12] = -1.0f;
  projection_[13] = 1.0f;
  projection_[15] = 1.0f;
  if (root.visible()) {
    ColorTransform ct = root.colorTransformRef();
    // From here on the object's alpha travels inside the colour transform, so renderTree() needs
    // no separate alpha argument.
    ct.alphaMultiplier *= root.alpha();
    Matrix m = root.localMatrix();
    std::optional<Rectangle> clip;
    if (auto scroll = root.scrollRect()) {
      Matrix inner;
      // The content is shifted first and placed afterwards: with a scroll rectangle starting at x
      // = 100, content at 100 appears at the object's own 0. The clip below uses the unshifted
      // matrix, since the window itself does not scroll.
      inner.translate(-scroll->x, -scroll->y);
      inner.concat(m);
      const Point a = m.transformPoint(0, 0), b = m.transformPoint(scroll->width, scroll->height);
      // Smaller coordinate and absolute difference keep the size positive when the object is
      // mirrored: a scale of −1 and a width of 50 give corners at 0 and −50, so the clip starts at
      // −50 and is 50 wide.
      clip = Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
      m = inner;
    }
    renderTree(root, m, ct, root.blendMode(), clip);
  }
  flush();
  clearFrameIfOwed();  // nothing was drawn
  batchOpen_ = false;
  // Comes after the last flush, so replacing a texture's pixels here cannot alter anything this
  // frame has drawn.
  uploadAhead();
  // A fence stands for the commands issued before it. Placed after the frame's last draw call, it
  // covers all draws that read from the buffers left behind during the frame.
  if (syncedStream_) fenceLeftBuffers();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  // The driver starts drawing now, not at the swap: when the swap waits for
  // the next update, the two overlap.
  glFlush();
}

// Draws the object's own bitmap, then its graphics, then its children in list order, so later
// children lie on top. Matrix, colour transform and blend mode are already those of the object
// itself; visibility and zero alpha are tested by the caller, for a child in the loop below.
void GLRenderer::renderTree(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct,
                            BlendMode blend, const std::optional<Rectangle>& clip) {
  // An empty clip hides the object together with everything below it, as a child's clip can only
  // shrink its parent's.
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
      // Each nested quad takes one level of the stencil, which is compared through an eight-bit
      // mask and so counts to 255. A clip nested deeper than that keeps only its bounding
      // rectangle.
      if (!place.clipAxisAligned && hasStencil_ && clipQuads_.size() < 255) {
        clipQuads_.push_back(place.clipCorners);
        pushedQuad = true;
        // A set is stored as start and length within clipSetQuads_, outer quads first. If four
        // quads are stored already and the new clip lies inside two others, the pair is (4, 3).
        // The set's number is its position plus one, because 0 means that no stencil clip is in
        // force.
        clipSets_.emplace_back(clipSetQuads_.size(), clipQuads_.size());
        clipSetQuads_.insert(clipSetQuads_.end(), clipQuads_.begin(), clipQuads_.end());
        currentClipSet_ = static_cast<int>(clipSets_.size());
      }
    }
    renderTree(*child, place.content, place.colorTransform, place.blend, childClip);
    // Only the working stack is taken back. The stored copy of the set stays for the frame, since
    // a batch still open may be drawn after the walk has left this child.
    if (pushedQuad) clipQuads_.pop_back();
    currentClipSet_ = outerClipSet;
  }
}

// Returns the shader's linked program, building it when there is none, when it comes from an
// earlier context or when the sources have changed. A failed build is stored on the shader too, so
// the same broken sources are compiled and reported once and not at each draw; null means that
// nothing can be drawn with it.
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

namespace {

// The word whose bytes in memory are red, green, blue, alpha (GL_RGBA,
// GL_UNSIGNED_BYTE) for a 0xAARRGGBB colour.
inline uint32_t rgbaBytesWord(uint32_t argb) {
  static_assert(std::endian::native == std::endian::little, "texture words are written as little-endian bytes");
  // 0xFF112233 becomes 0xFF332211, which lies in memory as 11 22 33 FF: alpha and green stay in
  // place while red and blue trade theirs.
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

// Converts rows firstRow … endRow − 1 of the region at (x0, y0) into uploadScratch_, packed from
// its start; the caller has to size it for (endRow − firstRow) · w texels first. Rows are reported
// to `regions` by their number within the region, so a tile's finder counts from 0 wherever the
// tile lies in the picture.
void GLRenderer::convertRows(const BitmapData& bitmap, int x0, int y0, int w, int firstRow, int endRow,
                             TexelRegionFinder& regions) {
  const uint32_t* src = bitmap.pixels();
  for (int y = firstRow; y < endRow; ++y) {
    const uint32_t* row = src + static_cast<std::size_t>(y0 + y) * bitmap.width() + x0;
    uint32_t* out = uploadScratch_.data() + static_cast<std::size_t>(y - firstRow) * w;
    uint32_t everyAlpha = 0xFF;  // the row's alphas ANDed: 0xFF only when all are full
    // A row with alphas 0, 255, 128, 0 ends with 1 and 2. A fully clear row keeps w and −1, a span
    // that holds nothing.
    int firstShown = w, lastShown = -1;
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = row[x];
      const uint32_t alpha = argb >> 24;
      everyAlpha &= alpha;
      // Most texels of a picture are clear or solid: those need no multiplying.
      if (alpha == 0) {
        out[x] = 0;
        continue;
      }
      if (lastShown < 0) firstShown = x;
      lastShown = x;
      out[x] = rgbaBytesWord(alpha == 0xFF ? argb : pixel::premultipliedArgb(argb));
    }
    regions.addRow(y, everyAlpha == 0xFF, firstShown, lastShown);
  }
}

// Spends a fixed number of texels a frame on bitmaps waiting in the upload queue, so a large
// picture is spread over several frames instead of stalling the one that first draws it. A bitmap
// that is not finished goes back to the queue and ends the turn; its texture remembers how far it
// got.
void GLRenderer::uploadAhead() {
  if (TextureUploads::takeSkip()) return;
  int budget = kUploadAheadTexels;
  while (budget > 0) {
    rt::Ref<BitmapData> next = TextureUploads::takeNext();
    if (!next) return;
    // A bitmap without pixels leaves the queue for good: it is not put back.
    if (next->disposed() || next->width() <= 0 || next->height() <= 0) continue;
    if (!uploadBandAhead(*next, budget)) {
      TextureUploads::putBack(next);
      return;
    }
  }
}

// A texture made in an earlier context counts as none, because its GL name means nothing in this
// one. The callers then make a new one in its place.
GLTexture* GLRenderer::currentTexture(const BitmapData& bitmap) const {
  auto* texture = static_cast<GLTexture*>(bitmap.texture());
  return texture && texture->contextGeneration == contextGeneration_ ? texture : nullptr;
}

// Makes a GL name without storage; the upload that follows makes the storage at the size it needs.
// The bitmap takes ownership, and its earlier texture is replaced, so pointers to that one must
// not be used afterwards.
GLTexture& GLRenderer::freshTexture(BitmapData& bitmap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  auto fresh = std::make_unique<GLTexture>(id, contextGeneration_);
  GLTexture& texture = *fresh;
  bitmap.setTexture(std::move(fresh));
  return texture;
}

// Moves one bitmap forward within `budget` and returns true when its texture holds the current
// pixels. Pictures that the grid divides are sent as tiles, all others as one region. The budget
// is passed by reference, so what is left over goes to the next bitmap in the queue.
bool GLRenderer::uploadBandAhead(BitmapData& bitmap, int& budget) {
  GLTexture* texture = currentTexture(bitmap);
  if (texture && texture->uploadedVersion == bitmap.version()) return true;
  const int w = bitmap.width(), h = bitmap.height();
  const TextureTiles grid(tileSide_);
  // A picture already held in one piece at this size stays that way, even if the grid would divide
  // it: its storage exists and can take new pixels in place.
  const bool whole = texture && texture->tiles.empty() && texture->width == w && texture->height == h;
  if (grid.tiled(w, h) && !whole) {
    // Not drawn yet (or at another size): tiles, whose storage comes a tile a frame.
    if (!texture || texture->tiles.empty()) texture = &freshTexture(bitmap);
    return uploadTilesAhead(bitmap, *texture, budget);
  }
  if (!texture) texture = &freshTexture(bitmap);
  return uploadRegionBand(bitmap, *texture, 0, 0, w, h, budget);
}

// Sends tiles in order until the budget runs out and returns true once all are current. Existing
// tiles keep the side they were cut with, even if tileSide_ has changed since; the new side counts
// when the tiles are laid out again for another picture size.
bool GLRenderer::uploadTilesAhead(const BitmapData& bitmap, GLTexture& texture, int& budget) {
  const int w = bitmap.width(), h = bitmap.height();
  const TextureTiles grid(texture.tiles.empty() ? tileSide_ : texture.tileSide);
  if (texture.tiles.empty() || texture.width != w || texture.height != h) {
    // Names only: each tile's storage is made when its turn comes.
    const TextureTiles fresh(tileSide_);
    texture.tiles.clear();
    texture.tileSide = fresh.side();
    texture.tileColumns = fresh.count(w);
    const int count = fresh.count(w) * fresh.count(h);
    texture.tiles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      GLuint id = 0;
      glGenTextures(1, &id);
      texture.tiles.push_back(std::make_unique<GLTexture>(id, contextGeneration_));
    }
    texture.width = w;
    texture.height = h;
    texture.owner = &bitmap;
    // Starts over with the tile list filled and the sizes matching, so the second pass goes on to
    // the uploads.
    return uploadTilesAhead(bitmap, texture, budget);
  }
  bool opaque = true;
  for (std::size_t i = 0; i < texture.tiles.size(); ++i) {
    GLTexture& tile = *texture.tiles[i];
    // Tiles are stored row by row: with 3 columns, tile 7 is column 7 % 3 = 1 of row 7 / 3 = 2.
    const int column = static_cast<int>(i) % texture.tileColumns, row = static_cast<int>(i) / texture.tileColumns;
    const TextureTiles::Span xs = grid.span(w, column), ys = grid.span(h, row);
    // Tiles already at this version are passed over, which is how a later frame resumes at the
    // first unfinished one. The stored span is sent, not the drawn span that drawTiledQuads() cuts
    // by.
    if (tile.uploadedVersion != bitmap.version() &&
        !uploadRegionBand(bitmap, tile, xs.storedStart, ys.storedStart, xs.storedEnd - xs.storedStart,
                          ys.storedEnd - ys.storedStart, budget)) {
      return false;
    }
    opaque = opaque && tile.opaque;
  }
  texture.opaque = opaque;
  // Set only after the last tile. Until then the version differs, and textureFor() sends the
  // remaining tiles before anything is drawn from them.
  texture.uploadedVersion = bitmap.version();
  return true;
}

// Sends the next band of rows of one region and returns true when the region is complete. Progress
// is kept in the texture between frames: the version being sent, the rows done and the regions
// found so far. It serves a whole picture and a single tile alike; for a tile, x and y are its
// place in the bitmap.
bool GLRenderer::uploadRegionBand(const BitmapData& bitmap, GLTexture& texture, int x, int y, int w, int h,
                                  int& budget) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // New pixels or a new size start again from row 0. Going on from the old row would leave a
  // texture made of two versions of the picture.
  if (texture.bandsVersion != bitmap.version() || texture.width != w || texture.height != h) {
    if (texture.width != w || texture.height != h) {
      // Making the storage costs about what converting and sending as many
      // texels does (a software rasteriser clears it): one larger than what is
      // left of the frame's budget waits for a frame of its own, which then
      // sends no rows, so its cost is not stacked on a band's.
      const int64_t texels = static_cast<int64_t>(w) * h;
      // An untouched budget passes this test whatever the size, so storage larger than a full
      // frame's budget is made in a frame where it comes first rather than being put off for ever.
      if (texels > budget && budget < kUploadAheadTexels) return false;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      texture.width = w;
      texture.height = h;
      texture.parametersSet = false;
      budget = static_cast<int>(std::max<int64_t>(0, budget - texels));
    }
    texture.bandsVersion = bitmap.version();
    texture.bandRowsDone = 0;
    texture.bandRegions.emplace(w);
    if (budget == 0) return false;
  }
  const int first = texture.bandRowsDone;
  // With a width of 512, a budget of 2048 gives 4 rows and a budget of 100 still gives 1, so a
  // call that gets this far makes progress. The sum is taken in 64 bits because textureFor()
  // passes the largest int as budget, and adding the rows done could overflow.
  const int end = static_cast<int>(std::min<int64_t>(h, int64_t{first} + std::max(1, budget / w)));
  budget = std::max(0, budget - (end - first) * w);
  uploadScratch_.resize(static_cast<std::size_t>(end - first) * w);
  convertRows(bitmap, x, y, w, first, end, *texture.bandRegions);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, w, end - first, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
  texture.bandRowsDone = end;
  // Rows further down still hold old or undefined content, so the texture is not marked as
  // uploaded before the last one is in.
  if (end < h) return false;
  texture.regions = texture.bandRegions->result();
  // Opaque means that the run of solid rows reaches from the first row to the last.
  texture.opaque = texture.regions.solidTop == 0 && texture.regions.solidBottom == h;
  texture.bandRegions.reset();
  texture.uploadedVersion = bitmap.version();
  return true;
}

// Returns a texture that holds the bitmap's current pixels, uploading them now if need be. Tiles
// are handed out only to callers that allow them; for the others the picture is made whole. Any
// upload that changes a texture the open batch may sample flushes first, because the draw call is
// issued later and would read the new pixels.
GLTexture* GLRenderer::textureFor(const BitmapData& constBitmap, bool tilesAllowed) {
  // The GL copy is a cache of the pixels, not part of the bitmap's value.
  auto& bitmap = const_cast<BitmapData&>(constBitmap);
  GLTexture* texture = currentTexture(bitmap);
  if (texture && !texture->tiles.empty()) {
    if (!tilesAllowed) {
      makeWhole(*texture);
      return texture;
    }
    if (texture->uploadedVersion == bitmap.version()) return texture;
    // Drawn before its last tile is up: the rest goes up now, so nothing
    // is drawn from a tile not yet filled.
    if (batchOpen_) flush();  // the open batch may still sample a tile's old pixels
    int unbounded = std::numeric_limits<int>::max();
    uploadTilesAhead(bitmap, *texture, unbounded);
    return texture;
  }
  if (texture && texture->uploadedVersion == bitmap.version()) return texture;
  if (!texture) texture = &freshTexture(bitmap);
  if (batchOpen_ && batch_.texture == texture) flush();  // the open batch still samples the old pixels
  uploadWhole(bitmap, *texture);
  return texture;
}

// Replaces a picture's tiles by one texture for drawing that samples across it. The GLTexture
// object stays the same, so a batch or paint that points to it remains valid; only the tiles, and
// pointers to them, are gone. The pixels come from `owner`, noted when the tiles were laid out.
void GLRenderer::makeWhole(GLTexture& texture) {
  if (batchOpen_) flush();  // the open batch may sample one of the tiles
  texture.tiles.clear();
  texture.tileColumns = 0;
  // Its own storage was never made: the upload makes it at the picture's size.
  texture.width = 0;
  texture.height = 0;
  uploadWhole(*texture.owner, texture);
}

// Sends all pixels at once, without a budget. Width and height in the texture say what storage
// exists: equal sizes reuse it, anything else makes new storage and has filter and wrap sent again
// before the next draw.
void GLRenderer::uploadWhole(const BitmapData& bitmap, GLTexture& texture) {
  const int w = bitmap.width(), h = bitmap.height();
  uploadScratch_.resize(static_cast<std::size_t>(w) * h);
  TexelRegionFinder regions(w);
  convertRows(bitmap, 0, 0, w, 0, h, regions);
  texture.regions = regions.result();
  texture.opaque = texture.regions.solidTop == 0 && texture.regions.solidBottom == h && h > 0;
  // Changes the binding of the active unit. It is not restored, as applyBatchState() binds the
  // textures of each batch again before drawing.
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (texture.width == w && texture.height == h) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
    texture.width = w;
    texture.height = h;
    texture.parametersSet = false;
  }
  texture.uploadedVersion = bitmap.version();
  // The scratch keeps a band's room, what texts and bands reuse every frame;
  // a whole picture larger than that gives the rest back, or the largest
  // picture ever shown (a character's atlas: tens of MB) stays held for the run.
  // Given back down to nothing, the next texts' uploads in play would grow it
  // again a step at a time.
  if (uploadScratch_.capacity() > static_cast<std::size_t>(kUploadAheadTexels)) {
    uploadScratch_.clear();
    uploadScratch_.shrink_to_fit();
    uploadScratch_.reserve(kUploadAheadTexels);
  }
}


// Starts a paint with what does not depend on the kind of fill: blend mode, clip and colour
// transform. It stays unusable until one of the setup methods has given it a program and a
// texture.
GLRenderer::Paint GLRenderer::basePaint(const ColorTransform& ct, BlendMode blend, const std::optional<Rectangle>& clip) {
  Paint paint;
  paint.batch.blend = blend;
  paint.batch.clipSet = currentClipSet_;
  if (clip) {
    paint.batch.scissor = true;
    // Within the viewport: the scissor box takes GL ints and nothing outside is drawn anyway.
    paint.batch.clip[0] = std::clamp(pixel::floorToInt(clip->x), 0, viewportWidth_);
    paint.batch.clip[1] = std::clamp(pixel::floorToInt(clip->y), 0, viewportHeight_);
    // Edges are rounded outwards: a clip from 10.3 with width 5.4 starts at 10 and ends at
    // ceil(15.7) = 16, so it is 6 wide. A clip wholly outside the viewport comes out with size 0.
    paint.batch.clip[2] = std::max(0, std::clamp(pixel::ceilToInt(clip->right()), 0, viewportWidth_) - paint.batch.clip[0]);
    paint.batch.clip[3] = std::max(0, std::clamp(pixel::ceilToInt(clip->bottom()), 0, viewportHeight_) - paint.batch.clip[1]);
  }
  paint.multiplier[0] = static_cast<float>(ct.redMultiplier);
  paint.multiplier[1] = static_cast<float>(ct.greenMultiplier);
  paint.multiplier[2] = static_cast<float>(ct.blueMultiplier);
  // The alpha multiplier goes into `alpha` below instead. In both places it would be applied
  // twice.
  paint.multiplier[3] = 1.0f;
  paint.offset[0] = static_cast<float>(ct.redOffset);
  paint.offset[1] = static_cast<float>(ct.greenOffset);
  paint.offset[2] = static_cast<float>(ct.blueOffset);
  paint.offset[3] = static_cast<float>(ct.alphaOffset);
  paint.alpha = static_cast<float>(ct.alphaMultiplier);
  return paint;
}

// Prepares a paint that samples a bitmap through the default program. It returns false and leaves
// the paint unusable when the bitmap has no pixels or the program did not build.
bool GLRenderer::setupTexturePaint(Paint& paint, const BitmapData& bitmap, bool smooth, bool repeat) {
  if (bitmap.width() == 0 || bitmap.height() == 0) return false;
  paint.batch.program = programFor(*defaultShader_);
  if (!paint.batch.program) return false;
  paint.batch.texture = textureFor(bitmap, true);
  paint.batch.filter = smooth ? TextureFilter::Linear : TextureFilter::Nearest;
  paint.batch.wrap = repeat;
  // On for each paint of the default program, even when the colours are unchanged: equal flags let
  // plain and coloured pictures share a batch, with the colours themselves carried by the
  // vertices.
  paint.batch.hasColorTransform = true;
  paint.textureWidth = bitmap.width();
  paint.textureHeight = bitmap.height();
  paint.usable = true;
  markOpaque(paint);
  return true;
}

bool GLRenderer::setupSolidPaint(Paint& paint, uint32_t rgb, double alpha) {
  if (!setupTexturePaint(paint, *white_, false, false)) return false;
  paint.solid = true;
  // The fill's colour is folded into the colour transform's multipliers, since the sampled texel
  // is white: 0xFF8000 multiplies red by 1, green by 128 / 255 ≈ 0.502 and blue by 0.
  paint.multiplier[0] *= ((rgb >> 16) & 0xFF) / 255.0f;
  paint.multiplier[1] *= ((rgb >> 8) & 0xFF) / 255.0f;
  paint.multiplier[2] *= (rgb & 0xFF) / 255.0f;
  paint.multiplier[3] = static_cast<float>(alpha);
  // Judged again, because the first time the alpha multiplier was still 1; a half transparent fill
  // would otherwise be drawn without blending.
  markOpaque(paint);
  return true;
}

void GLRenderer::markOpaque(Paint& paint) const {
  // The default program's alpha: the texel's, through the colour transform
  // (clamped), times the object's alpha.
  const bool fullAlpha = paint.alpha == 1 && paint.offset[3] / 255.0f + paint.multiplier[3] >= 1;
  // An offset of 255 makes up for a multiplier of 0, as 255 / 255 + 0 = 1. The object's alpha
  // comes after the clamp, so nothing can make up for that, and it has to be exactly 1.
  paint.batch.opaque = opaqueShortcuts_ && fullAlpha && paint.batch.texture && paint.batch.texture->opaque;
}

// Tells whether all quads of the command can be drawn without blending: opaque texels, and a tint
// that leaves alpha at 1 at each of the four vertices of each quad. Colour multipliers are not
// looked at, as they change the colour but not what shows through.
bool GLRenderer::tintedQuadsOpaque(const Paint& paint, const GraphicsCommand& cmd) const {
  if (!opaqueShortcuts_ || !paint.batch.texture || !paint.batch.texture->opaque) return false;
  if (paint.tint.unchanged) return true;
  const std::size_t vertices = 4 * quadCount(cmd);
  return paint.alpha == 1 && readsOnlyOnes(paint.tint.alphas, 1, vertices) &&
         componentReadsOnlyOnes(paint.tint.multipliers, 4, 3, vertices);
}

// Prepares a shader fill in one of two ways. If the shader says it amounts to texel times tint and
// has exactly one usable input, the renderer's own tint program draws it and the values travel in
// the vertices. Otherwise the shader's own program is used, with its values sent as constants
// where they do not vary. False leaves the paint unusable.
bool GLRenderer::setupShaderPaint(Paint& paint, const ShaderFillState& fill, const ColorTransform& ct) {
  if (!fill.shader) return false;
  if (fill.shader->vertexTint(fill, paint.tint)) {
    // The shader's own program would compute texel × colour the long way.
    GLProgram* tintProgram = programFor(*tintShader_);
    const ShaderFillState::InputCopy* in = fill.inputs.size() == 1 ? &fill.inputs[0] : nullptr;
    if (tintProgram && in && in->bitmap && in->bitmap->width() > 0 && in->bitmap->height() > 0) {
      paint.batch.program = tintProgram;
      paint.batch.texture = textureFor(*in->bitmap, true);
      paint.batch.filter = in->filter;
      paint.batch.wrap = in->wrap;
      paint.textureWidth = in->bitmap->width();
      paint.textureHeight = in->bitmap->height();
      paint.tinted = true;
      paint.usable = true;
      return true;
    }
    // Dropped again, so that no tint is left in a paint drawn by the shader's own program.
    paint.tint = VertexTint();
  }
  paint.batch.program = programFor(*fill.shader);
  if (!paint.batch.program) return false;
  // Kept as a pointer and read again when the batch is drawn, so the fill has to live until then.
  paint.batch.fill = &fill;
  paint.batch.constantPaint = true;
  // Position 0 holds the alpha, 1 … 4 the multipliers and 5 … 8 the offsets; flush() reads them
  // back by the same positions. As they are part of the batch's state, objects with different
  // colours do not share a batch here.
  paint.batch.paintValues[0] = paint.alpha;
  std::copy_n(paint.multiplier, 4, paint.batch.paintValues + 1);
  std::copy_n(paint.offset, 4, paint.batch.paintValues + 5);
  const auto& slots = paint.batch.program->attributes;
  // Looked up once per fill, in the order of the program's slots, so vertex() does not have to
  // search by parameter for each vertex. The renderer's own attributes get null.
  for (std::size_t i = 0; i < slots.size() && i < kMaxAttributeSlots; ++i) {
    paint.attributeValues[i] = slots[i].parameter ? fill.find(slots[i].parameter) : nullptr;
  }
  const BitmapData* primary = nullptr;
  for (const auto& in : fill.inputs) {
    if (!in.bitmap || in.bitmap->width() == 0 || in.bitmap->height() == 0) continue;
    // Upload now: never while a batch is being drawn. The shader samples
    // its inputs as it likes: each whole.
    GLTexture* texture = textureFor(*in.bitmap, false);
    // The input named "bitmap" is chosen wherever it stands in the list; without one, the first
    // usable input is. Its size is the one that turns texel positions into texture coordinates.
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
  // The alpha multiplier is missing from this test because it reaches the program through the
  // alpha attribute, not through the colour transform.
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
  // The corners are given in the bitmap's own texels. With the identity as inverse fill matrix
  // they serve as positions and as texel coordinates at once.
  const double xy[8] = {0, 0, double(bitmap.width()), 0, double(bitmap.width()), double(bitmap.height()), 0,
                        double(bitmap.height())};
  drawPolygon(paint, xy, 4, m);
}

// Turns a Begin… command into a paint. firstShownCommand() and renderGraphics() both build their
// fills here, so the question whether a fill hides something is judged on the same state it is
// later drawn with.
GLRenderer::Paint GLRenderer::fillPaint(const Graphics& graphics, const GraphicsCommand& cmd, const ColorTransform& ct,
                                        BlendMode blend, const std::optional<Rectangle>& clip) {
  Paint fill = basePaint(ct, blend, clip);
  switch (cmd.kind) {
    case GraphicsCommand::Kind::BeginFill:
      setupSolidPaint(fill, cmd.color, cmd.n[0]);
      break;
    case GraphicsCommand::Kind::BeginBitmapFill:
      if (cmd.bitmap && setupTexturePaint(fill, *cmd.bitmap, cmd.smooth, cmd.repeat) && cmd.hasMatrix) {
        fill.inverseFillMatrix = cmd.matrix;
        // A matrix without an inverse squeezes the bitmap to a line or a point, and no texel can
        // be found for a pixel; the fill then draws nothing.
        if (!fill.inverseFillMatrix.invert()) fill.usable = false;
      }
      break;
    case GraphicsCommand::Kind::BeginShaderFill:
      if (cmd.shaderFill >= 0) setupShaderPaint(fill, graphics.shaderFill(cmd.shaderFill), ct);
      break;
    default:
      break;
  }
  return fill;
}

// Looks for the last fill that has a single shape hiding everything within the clip, and returns
// the index where that fill begins; what earlier commands draw need not be drawn. With fills
// starting at 0, 5 and 9 and a covering rectangle in the second, the result is 5. A result of 0
// hides nothing.
std::size_t GLRenderer::firstShownCommand(const Graphics& graphics, const Matrix& m, const ColorTransform& ct,
                                          BlendMode blend, const std::optional<Rectangle>& clip) {
  if (!opaqueShortcuts_) return 0;
  const std::vector<GraphicsCommand>& commands = graphics.commands();
  std::size_t shown = 0;
  std::size_t fillStart = 0;
  bool filling = false;
  BlendMode current = blend;
  // The fill in force, made only once a shape of it might cover the clip.
  std::optional<Paint> fill;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const GraphicsCommand& cmd = commands[i];
    switch (cmd.kind) {
      case GraphicsCommand::Kind::BeginFill:
      case GraphicsCommand::Kind::BeginBitmapFill:
      case GraphicsCommand::Kind::BeginShaderFill:
        fillStart = i;
        filling = true;
        fill.reset();
        break;
      case GraphicsCommand::Kind::EndFill:
        filling = false;
        break;
      case GraphicsCommand::Kind::OverrideBlendMode:
        current = cmd.blend == BlendMode::Normal ? blend : cmd.blend;
        break;
      case GraphicsCommand::Kind::DrawRect:
      case GraphicsCommand::Kind::DrawQuads: {
        // Shapes outside a fill, or blended with what is below, hide nothing. A fill that starts
        // at the index already found has nothing more to give, so its remaining shapes are not
        // tested.
        if (!filling || current != BlendMode::Normal || fillStart == shown) break;
        if (!fill) fill = fillPaint(graphics, commands[fillStart], ct, current, clip);
        if (!fill->usable) break;
        bool covers = false;
        if (cmd.kind == GraphicsCommand::Kind::DrawRect) {
          covers = fill->batch.opaque && coversBox(fill->batch, m, cmd.n[0], cmd.n[1], cmd.n[2], cmd.n[3]);
        } else if (!fill->solid && (fill->tinted ? tintedQuadsOpaque(*fill, cmd) : fill->batch.opaque)) {
          forEachQuad(cmd, m, [&](std::size_t, double, double, double rw, double rh, const Matrix& quad) {
            // One quad has to cover the box alone. Two that cover it side by side are not
            // recognised, and the commands below them are simply drawn.
            covers = covers || coversBox(fill->batch, quad, 0, 0, rw, rh);
          });
        }
        // The start of the fill is kept, not the covering shape, because the command that begins
        // the fill must still run.
        if (covers) shown = fillStart;
        break;
      }
      default:
        break;
    }
  }
  return shown;
}

bool GLRenderer::coversBox(const Batch& batch, const Matrix& m, double x, double y, double width,
                           double height) const {
  if (m.b != 0 || m.c != 0) return false;
  PixelCounter::Box box;
  targetBox(batch, box);
  const double x0 = m.a * x + m.tx, x1 = m.a * (x + width) + m.tx;
  const double y0 = m.d * y + m.ty, y1 = m.d * (y + height) + m.ty;
  return std::min(x0, x1) <= box[0] && std::max(x0, x1) >= box[0] + box[2] && std::min(y0, y1) <= box[1] &&
         std::max(y0, y1) >= box[1] + box[3];
}

// Decides whether a shape of the open batch makes the frame's clear needless. A stencil clip or a
// smaller scissor box would leave pixels that nothing has painted, so either rules it out.
bool GLRenderer::paintsWholeViewport(const Matrix& m, double x, double y, double width, double height) const {
  if (!batch_.drawsOpaque() || batch_.clipSet != 0) return false;
  PixelCounter::Box box;
  targetBox(batch_, box);
  const bool wholeViewport = box[0] == 0 && box[1] == 0 && box[2] == viewportWidth_ && box[3] == viewportHeight_;
  return wholeViewport && coversBox(batch_, m, x, y, width, height);
}

// Gives the pixels a batch can reach as x, y, width and height, counted from the top left. A
// stencil clip is not part of it; where that matters, the caller tests clipSet as well.
void GLRenderer::targetBox(const Batch& batch, PixelCounter::Box& box) const {
  if (batch.scissor) {
    std::copy_n(batch.clip, 4, box);
    return;
  }
  box[0] = 0;
  box[1] = 0;
  box[2] = viewportWidth_;
  box[3] = viewportHeight_;
}

// Called once the quad's vertices are written, with a matrix that puts the quad's own corner (0,
// 0) in its place. It works on batch_, so the batch opened for the quad must still be the current
// one.
void GLRenderer::noteQuad(const Matrix& quad, double width, double height) {
  if (pixels_.enabled()) {
    PixelCounter::Box box;
    targetBox(batch_, box);
    pixels_.addQuad(quad, width, height, box, !batch_.drawsOpaque());
  }
  // Whether the frame's clear is still needed is settled by the first batch
  // drawn; until then each of its opaque quads may show it is not.
  if (clearOwed_ && !batchCoversViewport_) batchCoversViewport_ = paintsWholeViewport(quad, 0, 0, width, height);
}

void GLRenderer::noteTriangle(const Matrix& m, const double* xy) {
  if (!pixels_.enabled()) return;
  PixelCounter::Box box;
  targetBox(batch_, box);
  double window[6];
  for (int k = 0; k < 3; ++k) {
    // The counter works in window pixels, so the corners go through the same transform that
    // vertex() applies.
    window[2 * k] = m.a * xy[2 * k] + m.c * xy[2 * k + 1] + m.tx;
    window[2 * k + 1] = m.b * xy[2 * k] + m.d * xy[2 * k + 1] + m.ty;
  }
  pixels_.addTriangle(window, box, !batch_.drawsOpaque());
}

void GLRenderer::clearFrameIfOwed() {
  if (!clearOwed_) return;
  // Marked as done before the work, so the clear happens at most once a frame however many batches
  // follow.
  clearOwed_ = false;
  // A scissor box limits glClear as well, and one may still be on from an earlier batch.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(((background_ >> 16) & 0xFF) / 255.0f, ((background_ >> 8) & 0xFF) / 255.0f,
               (background_ & 0xFF) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (pixels_.enabled()) {
    const Batch whole;
    PixelCounter::Box box;
    targetBox(whole, box);
    pixels_.addClear(box);
  }
}

// Replays the recorded commands while keeping the current fill, line, pen position and blend mode.
// Shapes are drawn as they come; the points of MoveTo and LineTo gather in path_ and are filled
// when the contour ends, which is at a new fill, an EndFill, a MoveTo or the end of the list.
void GLRenderer::renderGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                                const std::optional<Rectangle>& clip) {
  Paint fill;
  Paint line;
  double lineThickness = -1;
  double penX = 0, penY = 0;
  BlendMode current = blend;
  const std::size_t shown = firstShownCommand(graphics, m, ct, blend, clip);
  const std::vector<GraphicsCommand>& commands = graphics.commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const GraphicsCommand& cmd = commands[i];
    // Hidden commands draw nothing; those that set what later ones use still count.
    if (i < shown && cmd.kind != GraphicsCommand::Kind::OverrideBlendMode &&
        cmd.kind != GraphicsCommand::Kind::LineStyle) {
      // The pen has to follow even through hidden commands, or the first visible LineTo would
      // start from the wrong point.
      if (cmd.kind == GraphicsCommand::Kind::MoveTo || cmd.kind == GraphicsCommand::Kind::LineTo) {
        penX = cmd.n[0];
        penY = cmd.n[1];
      }
      continue;
    }
    switch (cmd.kind) {
      case GraphicsCommand::Kind::BeginFill:
      case GraphicsCommand::Kind::BeginBitmapFill:
      case GraphicsCommand::Kind::BeginShaderFill:
        // The points gathered so far belong to the old fill, so they are drawn before it is
        // replaced.
        fillPath(fill, m);
        fill = fillPaint(graphics, cmd, ct, current, clip);
        break;
      case GraphicsCommand::Kind::EndFill:
        fillPath(fill, m);
        fill.usable = false;
        break;
      case GraphicsCommand::Kind::OverrideBlendMode:
        // Normal means going back to the object's own blend mode, not to plain drawing. The fill
        // and line already set up are changed too, as they keep a copy of the mode.
        current = cmd.blend == BlendMode::Normal ? blend : cmd.blend;
        fill.batch.blend = current;
        line.batch.blend = current;
        break;
      case GraphicsCommand::Kind::DrawRect: {
        const double x = cmd.n[0], y = cmd.n[1], w = cmd.n[2], h = cmd.n[3];
        if (clearInstead(fill, x, y, w, h, m)) break;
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
        // A negative thickness means no line: the paint stays unusable and drawLine() returns at
        // once.
        lineThickness = cmd.n[0];
        line = basePaint(ct, current, clip);
        if (lineThickness >= 0) setupSolidPaint(line, cmd.color, cmd.n[1]);
        break;
      case GraphicsCommand::Kind::MoveTo:
        // Each contour is filled by itself, so the one before the jump is closed and drawn here.
        fillPath(fill, m);
        penX = cmd.n[0];
        penY = cmd.n[1];
        break;
      case GraphicsCommand::Kind::LineTo:
        if (fill.usable) {
          // The pen position becomes the first point of a contour: MoveTo (0, 0), LineTo (10, 0)
          // and LineTo (10, 10) leave three points, enough for a triangle without a line back to
          // the start.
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

// Paints a solid rectangle by a clear when it covers the whole target, which saves drawing a quad
// over all those pixels. It returns false before changing anything if the fill is not plain and
// opaque, the placement is rotated, a stencil clip is in force or part of the target would stay
// uncovered; the caller then draws the rectangle.
bool GLRenderer::clearInstead(const Paint& paint, double x, double y, double w, double h, const Matrix& m) {
  if (!paint.usable || !paint.solid || paint.batch.blend != BlendMode::Normal || paint.batch.clipSet != 0) return false;
  if (m.b != 0 || m.c != 0 || paint.alpha != 1) return false;
  // The solid fill's colour as the default program computes it: the white
  // texel through the colour transform, clamped; it must come out opaque.
  auto channel = [&](int i) { return std::clamp(paint.offset[i] / 255.0f + paint.multiplier[i], 0.0f, 1.0f); };
  if (channel(3) != 1) return false;
  const double x0 = m.a * x + m.tx, x1 = m.a * (x + w) + m.tx;
  const double y0 = m.d * y + m.ty, y1 = m.d * (y + h) + m.ty;
  int box[4] = {0, 0, viewportWidth_, viewportHeight_};
  if (paint.batch.scissor) std::copy_n(paint.batch.clip, 4, box);
  if (std::min(x0, x1) > box[0] || std::max(x0, x1) < box[0] + box[2] || std::min(y0, y1) > box[1] ||
      std::max(y0, y1) < box[1] + box[3]) {
    return false;
  }
  // What is already batched lies below this rectangle and must reach the target first, or it would
  // be drawn on top of it.
  flush();
  const bool wholeViewport = box[0] == 0 && box[1] == 0 && box[2] == viewportWidth_ && box[3] == viewportHeight_;
  if (wholeViewport && opaqueShortcuts_) clearOwed_ = false;  // this clear replaces the frame's
  // A rectangle limited to a smaller clip leaves the rest of the window to the background, so the
  // frame's own clear has to come before it.
  clearFrameIfOwed();
  if (pixels_.enabled()) pixels_.addClear(box);
  if (paint.batch.scissor) {
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom: in a viewport 600 high, a box at y = 100 with height 50
    // starts at 600 − 100 − 50 = 450.
    glScissor(box[0], viewportHeight_ - box[1] - box[3], box[2], box[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glClearColor(channel(0), channel(1), channel(2), 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

// Fills the gathered contour and empties path_. The points are dropped even when there are too few
// of them or the fill is unusable; left in place, they would join the next contour.
void GLRenderer::fillPath(const Paint& paint, const Matrix& m) {
  const std::size_t points = path_.size() / 2;
  if (points >= 3 && paint.usable) {
    const std::vector<uint32_t>& tris = triangulator_.triangulate(path_.data(), points);
    begin(paint.batch, points);
    uint32_t base = 0;
    for (std::size_t k = 0; k < points; ++k) {
      double u = 0.5, v = 0.5;
      if (!paint.solid) {
        const Point t = paint.inverseFillMatrix.transformPoint(path_[2 * k], path_[2 * k + 1]);
        u = t.x;
        v = t.y;
      }
      const uint32_t n = vertex(paint, m, path_[2 * k], path_[2 * k + 1], u, v, k);
      // The triangulator numbers the points from 0, but the batch may hold vertices already. The
      // first vertex's number is added to each index to make up for that.
      if (k == 0) base = n;
    }
    for (std::size_t t = 0; t + 3 <= tris.size(); t += 3) {
      index(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
      if (pixels_.enabled()) {
        const double xy[6] = {path_[2 * tris[t]], path_[2 * tris[t] + 1], path_[2 * tris[t + 1]],
                              path_[2 * tris[t + 1] + 1], path_[2 * tris[t + 2]], path_[2 * tris[t + 2] + 1]};
        noteTriangle(m, xy);
      }
    }
  }
  path_.clear();
}

// Draws a convex outline given as x, y pairs in local coordinates. An outline with fewer than
// three corners draws nothing.
void GLRenderer::drawPolygon(const Paint& paint, const double* xy, int count, const Matrix& m) {
  if (!paint.usable || count < 3) return;
  begin(paint.batch, static_cast<std::size_t>(count));
  auto texel = [&](int i, double& u, double& v) {
    // The middle of the single white texel; the colour comes from the multipliers.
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
  for (int i = 1; i + 1 < count; ++i) {
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3.
    index(base, base + i, base + i + 1);
    if (pixels_.enabled()) {
      const double triangle[6] = {xy[0], xy[1], xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]};
      noteTriangle(m, triangle);
    }
  }
  // An upright rectangle (a bitmap, a filled rectangle) may cover the viewport.
  const bool rectangle = count == 4 && xy[0] == xy[6] && xy[1] == xy[3] && xy[2] == xy[4] && xy[5] == xy[7];
  if (rectangle && clearOwed_ && !batchCoversViewport_) {
    // Remembered until the batch is flushed; there it lets the frame's clear be dropped.
    batchCoversViewport_ = paintsWholeViewport(m, xy[0], xy[1], xy[2] - xy[0], xy[5] - xy[1]);
  }
}

// Draws a stroke as a rectangle around the segment, at least one unit thick in local coordinates,
// with no joints or caps. From (0, 0) to (10, 0) with thickness 4, the half width is 2 and the
// normal (0, 2), so the corners lie at y = 2 and y = −2. A segment without length is left out, as
// the division by its length would fail.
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

// Sends the quads the shortest way the paint allows: cut along tile edges, written directly for a
// tint, or vertex by vertex for other programs. A solid fill has no picture to take them from and
// draws none.
void GLRenderer::drawQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  if (!paint.usable || paint.solid) return;
  if (paint.batch.texture && !paint.batch.texture->tiles.empty()) {
    drawTiledQuads(paint, cmd, m);
    return;
  }
  if (paint.tinted) {
    drawTintedQuads(paint, cmd, m);
    return;
  }
  begin(paint.batch, 4 * quadCount(cmd));
  forEachQuad(cmd, m, [&](std::size_t q, double rx, double ry, double rw, double rh, const Matrix& quad) {
    // Asked before the four vertices are added. As long as a batch holds nothing but such quads,
    // the shared index pattern fits and no indices are written; any other vertices or indices in
    // the batch rule that out.
    const bool implicit = indexCount_ == 0 && vertexCount_ == 4 * implicitQuads_;
    const std::size_t base = q * 4;  // per-vertex attribute values: 4 per quad
    // The order is top left, top right, bottom left, bottom right, which the index pattern in
    // endQuad() and bindQuadIndices() relies on.
    const uint32_t topLeft = vertex(paint, quad, 0, 0, rx, ry, base);
    vertex(paint, quad, rw, 0, rx + rw, ry, base + 1);
    vertex(paint, quad, 0, rh, rx, ry + rh, base + 2);
    vertex(paint, quad, rw, rh, rx + rw, ry + rh, base + 3);
    endQuad(implicit, topLeft);
    noteQuad(quad, rw, rh);
  });
}

// The quads of a tinted shader fill, written straight into the vertex data:
// position, texture coordinate, alpha and packed colour, 24 bytes a vertex.
void GLRenderer::drawTiledQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  // Cuts each quad where the tiles meet and draws each piece from its own tile. Pieces follow one
  // another quad by quad, not tile by tile, so overlapping quads keep their order at the price of
  // more batches.
  const GLTexture& whole = *paint.batch.texture;
  const TextureTiles grid(whole.tileSide);
  const int columns = whole.tileColumns, rows = static_cast<int>(whole.tiles.size()) / columns;
  Paint part = paint;
  forEachQuad(cmd, m, [&](std::size_t q, double rx, double ry, double rw, double rh, const Matrix& quad) {
    for (int row = 0; row < rows; ++row) {
      const TextureTiles::Span ys = grid.span(whole.height, row);
      // The outer tiles also draw what lies past the picture's edge, as a
      // whole texture clamped to its edge would.
      const double top = row == 0 ? ry : std::max(ry, double(ys.drawStart));
      const double bottom = row == rows - 1 ? ry + rh : std::min(ry + rh, double(ys.drawEnd));
      if (bottom <= top) continue;
      for (int column = 0; column < columns; ++column) {
        const TextureTiles::Span xs = grid.span(whole.width, column);
        const double left = column == 0 ? rx : std::max(rx, double(xs.drawStart));
        // Where two tiles meet at 256, a quad that shows texels 100 … 400 is cut into 100 … 256
        // and 256 … 400.
        const double right = column == columns - 1 ? rx + rw : std::min(rx + rw, double(xs.drawEnd));
        if (right <= left) continue;
        GLTexture& tile = *whole.tiles[static_cast<std::size_t>(row * columns + column)];
        part.batch.texture = &tile;
        part.textureWidth = tile.width;
        part.textureHeight = tile.height;
        // In the quad's own coordinates: a cut is the same number on both
        // sides of it, so both parts put its vertices at the same place.
        const double x0 = left - rx, y0 = top - ry, x1 = right - rx, y1 = bottom - ry;
        // Texel position within the tile, whose stored part may start before its drawn part:
        // stored from 252 and drawn from 256, the piece starts at texel 4.
        const double u = left - xs.storedStart, v = top - ys.storedStart;
        // Each tile is opaque or not by its own texels: the opaque tiles of
        // a picture with clear parts are drawn without blending.
        if (paint.tinted) {
          part.batch.opaque = tintedQuadsOpaque(part, cmd);
          begin(part.batch, 4);
          writeTintedQuad(part, tintedLayout(), q, x0, y0, x1, y1, u, v, quad);
          continue;
        }
        markOpaque(part);  // only the default program's paint is held as tiles
        begin(part.batch, 4);
        const bool implicit = indexCount_ == 0 && vertexCount_ == 4 * implicitQuads_;
        const std::size_t base = q * 4;
        const uint32_t topLeft = vertex(part, quad, x0, y0, u, v, base);
        vertex(part, quad, x1, y0, u + (x1 - x0), v, base + 1);
        vertex(part, quad, x0, y1, u, v + (y1 - y0), base + 2);
        vertex(part, quad, x1, y1, u + (x1 - x0), v + (y1 - y0), base + 3);
        endQuad(implicit, topLeft);
        // noteQuad() measures from the corner (0, 0), so the origin is moved to the piece's
        // corner: with a scale of 2 and x0 = 10, tx grows by 20.
        Matrix shown = quad;
        shown.tx = quad.a * x0 + quad.c * y0 + quad.tx;
        shown.ty = quad.b * x0 + quad.d * y0 + quad.ty;
        noteQuad(shown, x1 - x0, y1 - y0);
      }
    }
  });
}

// Puts all quads of the command into one batch, which is marked opaque only if that holds for each
// of them. Large quads with clear edges or solid middles are split up instead.
void GLRenderer::drawTintedQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  if (worthSplitting(paint, cmd)) {
    drawSplitTintedQuads(paint, cmd, m);
    return;
  }
  Batch batch = paint.batch;
  batch.opaque = tintedQuadsOpaque(paint, cmd);
  begin(batch, 4 * quadCount(cmd));
  // Must follow begin(): the positions it reads belong to the batch that begin() has laid out.
  const TintedLayout layout = tintedLayout();
  forEachQuad(cmd, m, [&](std::size_t q, double rx, double ry, double rw, double rh, const Matrix& quad) {
    writeTintedQuad(paint, layout, q, 0, 0, rw, rh, rx, ry, quad);
  });
}

// Gathers where position, texture coordinate, alpha and tint lie within a vertex, so that
// writeTintedQuad() need not go through the attribute list for each corner. It is valid only while
// the tint program's batch is current, because that program has all four slots.
GLRenderer::TintedLayout GLRenderer::tintedLayout() const {
  const GLProgram& program = *batch_.program;
  return TintedLayout{layoutStride_,
                      {layout_[static_cast<std::size_t>(program.positionSlot)],
                       layout_[static_cast<std::size_t>(program.textureCoordSlot)],
                       layout_[static_cast<std::size_t>(program.alphaSlot)],
                       layout_[static_cast<std::size_t>(program.tintSlot)]}};
}

// Writes the four corners of the rectangle x0 … x1, y0 … y1 of a quad, with (u0, v0) as the texel
// at its first corner and one texel per local unit. A piece from 156 to 300 with u0 = 4 ends at
// texel 4 + 144 = 148. The caller has made room for four vertices with begin().
inline void GLRenderer::writeTintedQuad(const Paint& paint, const TintedLayout& layout, std::size_t q, double x0,
                                        double y0, double x1, double y1, double u0, double v0, const Matrix& quad) {
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  const int* at = layout.at;
  const double toU = 1.0 / paint.textureWidth, toV = 1.0 / paint.textureHeight;
  const bool implicit = indexCount_ == 0 && vertexCount_ == 4 * implicitQuads_;
  float* out = appendVertexFloats(4 * static_cast<std::size_t>(layout.stride));
  for (int k = 0; k < 4; ++k) {
    const double x = corners[k][0], y = corners[k][1];
    float* v = out + k * layout.stride;
    v[at[0]] = static_cast<float>(quad.a * x + quad.c * y + quad.tx);
    v[at[0] + 1] = static_cast<float>(quad.b * x + quad.d * y + quad.ty);
    v[at[1]] = static_cast<float>((u0 + (x - x0)) * toU);
    v[at[1] + 1] = static_cast<float>((v0 + (y - y0)) * toV);
    float alpha;
    uint32_t rgba;
    // The captured lists hold four vertices per quad in the same corner order. A piece of a cut
    // quad takes the values of the matching corners of the whole quad.
    tintOf(paint.tint, paint.alpha, 4 * q + static_cast<std::size_t>(k), alpha, rgba);
    v[at[2]] = alpha;
    v[at[3]] = bitsAsFloat(rgba);
  }
  const uint32_t topLeft = vertexCount_;
  vertexCount_ += 4;
  endQuad(implicit, topLeft);
  Matrix shown = quad;
  shown.tx = quad.a * x0 + quad.c * y0 + quad.tx;
  shown.ty = quad.b * x0 + quad.d * y0 + quad.ty;
  noteQuad(shown, x1 - x0, y1 - y0);
}

// Tells whether drawing quads in parts can pay off: the picture must have clear margins to leave
// out or a band of solid rows to draw without blending. An opaque picture has nothing to gain, and
// in a repeated one the regions would not say where a texel ends up.
bool GLRenderer::worthSplitting(const Paint& paint, const GraphicsCommand& cmd) const {
  // A few large quads (scenery) pay for the extra draw calls; thousands of small ones would not.
  constexpr std::size_t kMostQuads = 8;
  const GLTexture* texture = paint.batch.texture;
  if (!opaqueShortcuts_ || !texture || paint.batch.wrap || texture->opaque || quadCount(cmd) > kMostQuads) {
    return false;
  }
  const TexelRegions& r = texture->regions;
  const bool clearEdge = r.visibleLeft > 0 || r.visibleTop > 0 || r.visibleRight < texture->width ||
                         r.visibleBottom < texture->height;
  return clearEdge || r.solidBottom > r.solidTop;
}

// Draws each quad in the parts that QuadSplit plans, leaving out clear margins and switching
// blending off where the texels are solid. Each part is a batch of its own, since scissor box and
// opacity are batch state.
void GLRenderer::drawSplitTintedQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  const GLTexture& texture = *paint.batch.texture;
  PixelCounter::Box target;
  targetBox(paint.batch, target);
  // The least number of pixels worth a part, a 32nd of the viewport: 800 × 600 / 32 = 15000.
  const double worthwhilePixels = double(viewportWidth_) * viewportHeight_ / 32;
  forEachQuad(cmd, m, [&](std::size_t q, double rx, double ry, double rw, double rh, const Matrix& quad) {
    float alphas[4];
    uint32_t colours[4];
    for (int k = 0; k < 4; ++k) tintOf(paint.tint, paint.alpha, 4 * q + static_cast<std::size_t>(k), alphas[k], colours[k]);
    // A tint that varies over the quad is drawn whole.
    const bool evenTint = std::equal(alphas + 1, alphas + 4, alphas) && std::equal(colours + 1, colours + 4, colours);
    // Solid texels replace what is below only at full alpha and in Normal mode; with anything
    // else, the solid band has to be blended like the rest.
    const bool solidAllowed = alphas[0] == 1 && paint.batch.blend == BlendMode::Normal;
    const QuadSplit split = evenTint ? QuadSplit::plan(texture.regions, texture.width, texture.height, rx, ry, rw, rh,
                                                       quad, target, solidAllowed, worthwhilePixels)
                                     : QuadSplit();
    if (split.kind == QuadSplit::Kind::Whole) {
      begin(paint.batch, 4);  // the batch any quad of the fill joins
      writeTintedQuad(paint, tintedLayout(), q, 0, 0, rw, rh, rx, ry, quad);
      return;
    }
    // Every part is the whole quad through a scissor box of its own: the
    // same vertices give the same samples, the box only drops pixels.
    for (int i = 0; i < split.parts; ++i) {
      Batch batch = paint.batch;
      batch.scissor = true;
      // The part's box takes the place of the fill's own clip, which plan() was given as the
      // target.
      std::copy_n(split.part[i].box, 4, batch.clip);
      batch.opaque = split.part[i].opaque;
      begin(batch, 4);
      writeTintedQuad(paint, tintedLayout(), q, 0, 0, rw, rh, rx, ry, quad);
    }
  });
}

// Finishes a quad whose four vertices were just written. `implicit` must be worked out before they
// are added, because adding them changes the vertex count it is based on.
void GLRenderer::endQuad(bool implicit, uint32_t topLeft) {
  if (implicit) {
    ++implicitQuads_;  // the shared quad index buffer holds its indices
    return;
  }
  // For a quad starting at vertex 8 the triangles are 8, 9, 11 and 8, 11, 10, split along the
  // diagonal from top left to bottom right.
  index(topLeft, topLeft + 1, topLeft + 3);
  index(topLeft, topLeft + 3, topLeft + 2);
}

// Draws a triangle list, taking the corners three at a time from the index list or, without one,
// in the order they stand. Texture positions come from the given coordinates, or from the fill's
// matrix when the list is missing or too short for the vertices.
void GLRenderer::drawTriangles(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m) {
  if (!paint.usable) return;
  const FloatVector& v = *cmd.floats1;
  const std::size_t vertexCount = v.length() / 2;
  const FloatVector* uvt = cmd.floats2.get();
  const bool hasUv = !paint.solid && uvt && uvt->length() >= vertexCount * 2;
  const std::size_t indexCount = cmd.ints ? cmd.ints->length() : vertexCount;
  // An incomplete triangle at the end is left out: 7 indices make room for 7 − 1 = 6 vertices.
  begin(paint.batch, indexCount - indexCount % 3);  // three vertices a triangle
  for (std::size_t t = 0; t + 3 <= indexCount; t += 3) {
    std::size_t idx[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const int64_t i = cmd.ints ? (*cmd.ints)[t + k] : static_cast<int64_t>(t + k);
      // One index out of range drops its triangle; the others are still drawn.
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
        // The given coordinates run from 0 to 1, while vertex() expects texels and divides by the
        // size again.
        u = (*uvt)[2 * idx[k]] * paint.textureWidth;
        w = (*uvt)[2 * idx[k] + 1] * paint.textureHeight;
      } else if (!paint.solid) {
        const Point p = paint.inverseFillMatrix.transformPoint(xy[2 * k], xy[2 * k + 1]);
        u = p.x;
        w = p.y;
      }
      const uint32_t n = vertex(paint, m, xy[2 * k], xy[2 * k + 1], u, w, idx[k]);
      // Triangles do not share vertices: each writes three of its own, which are the last three in
      // the batch when the third is done.
      if (k == 2) index(n - 2, n - 1, n);
    }
    noteTriangle(m, xy);
  }
}

// Makes `batch` the current one and makes sure that `vertices` more vertices fit; the writing
// methods do not check for room themselves. A batch with equal state goes on, and any other state
// flushes first, which has to happen before batch_ is replaced because flush() draws with it.
void GLRenderer::begin(const Batch& batch, std::size_t vertices) {
  // Only the quads of a texture held as tiles are drawn tile by tile; any
  // other shape samples the picture whole.
  if (batch.texture && !batch.texture->tiles.empty()) makeWhole(*batch.texture);
  if (!batchOpen_ || !(batch_ == batch)) {
    flush();
    batch_ = batch;
    batchOpen_ = true;
    layOutBatch();
  }
  const std::size_t floats = vertices * static_cast<std::size_t>(layoutStride_);
  // Both numbers count floats. Closing the store sets the room to 0, so a new batch with vertices
  // to write goes on to open one.
  if (vertexFloats_ + floats <= vertexRoom_) return;
  // Out of room: what the batch holds so far is drawn first (the same state,
  // so the same pixels), then the storage grows for the rest and for later frames.
  if (vertexFloats_ > 0) flush();
  openVertexStore(floats);
}

// Opens a range of GPU memory for the next vertices. With fences, batches are placed one behind
// the other in a ring of buffers, and nothing is written where the GPU may still be reading.
// Without them, each opening gives the buffer new storage and starts at its beginning.
void GLRenderer::openVertexStore(std::size_t floats) {
  closeVertexStore();
  // At least one float, since GL refuses to map an empty range.
  const std::size_t bytes = std::max(floats, std::size_t(1)) * sizeof(float);
  StreamBuffer* buffer = &stream_[streamIndex_];
  void* mapped = nullptr;
  if (syncedStream_) {
    if (streamOffset_ + bytes > buffer->bytes) buffer = &nextStreamBuffer(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id);
    // Nothing has read this range since the ring came back to the buffer.
    mapped = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset_),
                              static_cast<GLsizeiptr>(buffer->bytes - streamOffset_),
                              GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_FLUSH_EXPLICIT_BIT);
  } else {
    buffer->bytes = std::max({buffer->bytes, bytes, kSmallestVertexStore});
    streamOffset_ = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id);
    // Orphaned: a draw still reading the old storage keeps it, this batch gets new storage.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer->bytes), nullptr, GL_STREAM_DRAW);
    mapped = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
  }
  batchBuffer_ = buffer->id;
  // Noted for flush(): by the time it sets the attribute pointers, closing the store has already
  // moved streamOffset_ on.
  batchOffset_ = streamOffset_;
  // All that is left of the buffer counts as room, not just what was asked for, so later shapes of
  // the same batch can be added without mapping again.
  vertexRoom_ = (buffer->bytes - streamOffset_) / sizeof(float);
  vertexMapped_ = mapped != nullptr;
  // If mapping fails, the vertices gather in ordinary memory instead, and closeVertexStore()
  // copies them over.
  if (!vertexMapped_ && vertices_.size() < vertexRoom_) vertices_.resize(vertexRoom_);
  vertexOut_ = vertexMapped_ ? static_cast<float*>(mapped) : vertices_.data();
}

// Moves to the next buffer of the ring and returns it ready to be written from the start. The
// buffer left behind is marked for a fence, as draws may still read from it. The one entered is
// waited for before it is reused.
GLRenderer::StreamBuffer& GLRenderer::nextStreamBuffer(std::size_t bytes) {
  StreamBuffer& left = stream_[streamIndex_];
  if (left.bytes > 0) left.awaitingFence = true;
  streamIndex_ = (streamIndex_ + 1) % kStreamBuffers;
  streamOffset_ = 0;
  StreamBuffer& next = stream_[streamIndex_];
  // Round the whole ring within one frame: its fence cannot wait for the end.
  if (next.awaitingFence) fenceLeftBuffers();
  // Normally long passed: the ring has been round the other buffers since.
  if (next.fence) waitForFence(next);
  // Every buffer of the ring grows to the largest batch seen, with room to spare.
  const std::size_t wanted = std::max({kSmallestVertexStore, left.bytes, 2 * bytes});
  // Following a buffer of 256 KB, a batch of 200 KB asks for 400 KB, twice its size. A buffer that
  // is large enough keeps its storage, so after a while no more is made.
  if (next.bytes < wanted) {
    next.bytes = wanted;
    glBindBuffer(GL_ARRAY_BUFFER, next.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(next.bytes), nullptr, GL_STREAM_DRAW);
  }
  return next;
}

void GLRenderer::fenceLeftBuffers() {
  GLsync fence = nullptr;
  for (StreamBuffer& buffer : stream_) {
    if (!buffer.awaitingFence) continue;
    // One fence serves all buffers waiting at this moment, which is why several may hold the same
    // pointer. Without a waiting buffer none is made.
    if (!fence) fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    buffer.fence = fence;
    buffer.awaitingFence = false;
  }
}

void GLRenderer::waitForFence(StreamBuffer& buffer) {
  // A copy, because releaseFence() clears the member it came from.
  void* fence = buffer.fence;
  constexpr GLuint64 kSecond = 1000000000;  // ns
  // A timeout just starts another wait, while success or an error ends the loop. The flush bit
  // makes sure the fence is really sent to the GPU; one still sitting in the command queue would
  // never pass.
  while (glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
  }
  releaseFence(fence);  // passed for every buffer that shares it
}

void GLRenderer::releaseFence(void* fence) {
  for (StreamBuffer& sharing : stream_) {
    if (sharing.fence == fence) sharing.fence = nullptr;
  }
  glDeleteSync(static_cast<GLsync>(fence));
}

// Ends writing and hands the vertices to GL; it must run before the draw, as a buffer may not be
// read while it is mapped like this. False means that the driver lost the contents, and flush()
// then drops the batch. With no store open it does nothing and returns true.
bool GLRenderer::closeVertexStore() {
  if (!vertexOut_) return true;
  const std::size_t bytes = vertexFloats_ * sizeof(float);
  vertexOut_ = nullptr;
  vertexRoom_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
  bool intact = true;
  if (vertexMapped_) {
    vertexMapped_ = false;
    // The offset counts from the start of the mapped range, not of the buffer. Mapped with
    // explicit flushing, the range passes on only the bytes named here.
    if (syncedStream_ && bytes > 0) glFlushMappedBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes));
    intact = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
  } else if (bytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(batchOffset_), static_cast<GLsizeiptr>(bytes),
                    vertices_.data());
  }
  constexpr std::size_t kAlignment = 64;
  // The next batch starts at a multiple of 64: 100 bytes move the offset by 128. A batch that then
  // no longer fits goes to the next buffer.
  if (syncedStream_) streamOffset_ += (bytes + kAlignment - 1) / kAlignment * kAlignment;
  return intact;
}

// Decides for each attribute whether it is stored per vertex or sent once for the batch, marked by
// −1. A shader fill whose own parameters are constant needs only position and texture coordinate,
// 4 floats a vertex instead of 13 with alpha, multipliers and offsets included.
void GLRenderer::layOutBatch() {
  const GLProgram& program = *batch_.program;
  layout_.resize(program.attributes.size());
  layoutStride_ = 0;
  for (std::size_t s = 0; s < program.attributes.size(); ++s) {
    const GLProgram::AttributeSlot& slot = program.attributes[s];
    const int index = static_cast<int>(s);
    bool constant;
    if (!slot.parameter) {
      constant = batch_.constantPaint && (index == program.alphaSlot || index == program.colorMultiplierSlot ||
                                          index == program.colorOffsetSlot);
    } else {
      // One value (or none) for every vertex: a constant.
      const ShaderFillState::ParameterCopy* copy = batch_.fill ? batch_.fill->find(slot.parameter) : nullptr;
      constant = !copy || copy->count() == 0 || copy->count() == static_cast<std::size_t>(slot.components);
    }
    layout_[s] = constant ? -1 : layoutStride_;
    if (!constant) layoutStride_ += slot.width();
  }
}

// Does not check for room: begin() has made sure of it for the number of vertices it was told.
float* GLRenderer::appendVertexFloats(std::size_t floats) {
  float* out = vertexOut_ + vertexFloats_;
  vertexFloats_ += floats;
  return out;
}

// Writes one vertex following the batch's layout and returns its number within the batch. Position
// is local, and u and v are texels. `vertexIndex` is the vertex's place in the captured attribute
// lists, which differs from the number returned.
uint32_t GLRenderer::vertex(const Paint& paint, const Matrix& m, double x, double y, double u, double v,
                            std::size_t vertexIndex) {
  const GLProgram& program = *batch_.program;
  float* out = appendVertexFloats(static_cast<std::size_t>(layoutStride_));
  for (std::size_t s = 0; s < program.attributes.size(); ++s) {
    const int at = layout_[s];
    if (at < 0) continue;  // sent once for the batch
    const GLProgram::AttributeSlot& slot = program.attributes[s];
    float* o = out + at;
    const int index = static_cast<int>(s);
    if (index == program.positionSlot) {
      o[0] = static_cast<float>(m.a * x + m.c * y + m.tx);
      o[1] = static_cast<float>(m.b * x + m.d * y + m.ty);
    } else if (index == program.textureCoordSlot) {
      // Texel 64 of a texture 256 wide becomes 0.25.
      o[0] = static_cast<float>(u / paint.textureWidth);
      o[1] = static_cast<float>(v / paint.textureHeight);
    } else if (index == program.alphaSlot || index == program.tintSlot) {
      float alpha = paint.alpha;
      uint32_t rgba = 0xFFFFFFFFu;
      if (paint.tinted) tintOf(paint.tint, paint.alpha, vertexIndex, alpha, rgba);
      o[0] = index == program.alphaSlot ? alpha : bitsAsFloat(rgba);
    } else if (index == program.colorMultiplierSlot) {
      std::copy_n(paint.multiplier, 4, o);
    } else if (index == program.colorOffsetSlot) {
      std::copy_n(paint.offset, 4, o);
    } else {
      // Slots past kMaxAttributeSlots have no list in the paint, and null reads as 0.
      const ShaderFillState::ParameterCopy* copy = s < kMaxAttributeSlots ? paint.attributeValues[s] : nullptr;
      for (int c = 0; c < slot.components; ++c) o[c] = attributeValue(copy, vertexIndex, c, slot.components, 0.0f);
    }
  }
  return vertexCount_++;
}

// Writes out the indices of the quads that were counted only, when something other than a quad
// joins their batch. They go in before the newcomer's indices, so the drawing order stays.
void GLRenderer::materializeQuadIndices() {
  const uint32_t quads = implicitQuads_;
  // Set to 0 before the loop, because index() calls this method again for as long as the count is
  // above 0.
  implicitQuads_ = 0;
  for (uint32_t q = 0; q < quads; ++q) {
    const uint32_t topLeft = 4 * q;
    index(topLeft, topLeft + 1, topLeft + 3);
    index(topLeft, topLeft + 3, topLeft + 2);
  }
}

// Adds a triangle by vertex numbers within the batch. The list grows to twice its size plus three,
// so it fits even from empty, and keeps its size between batches; indexCount_ says how much of it
// is in use.
void GLRenderer::index(uint32_t a, uint32_t b, uint32_t c) {
  if (implicitQuads_ > 0) materializeQuadIndices();
  if (indexCount_ + 3 > indices_.size()) indices_.resize(indices_.size() * 2 + 3);
  indices_[indexCount_++] = a;
  indices_[indexCount_++] = b;
  indices_[indexCount_++] = c;
}

// Binds an index buffer with the pattern for at least `quads` quads and builds it anew only when
// it is too small. The pattern depends on nothing but the quad's number, and a batch's vertices
// are numbered from 0, so one buffer fits all of them.
void GLRenderer::bindQuadIndices(std::size_t quads) {
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  if (quads <= quadIndexCapacity_) return;
  // Built once for the largest batch of quads seen; every quad batch shares it.
  const std::size_t capacity = std::max({quads, quadIndexCapacity_ * 2, std::size_t(1024)});
  std::vector<uint32_t> pattern(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    const uint32_t topLeft = static_cast<uint32_t>(4 * q);
    const uint32_t six[6] = {topLeft, topLeft + 1, topLeft + 3, topLeft, topLeft + 3, topLeft + 2};
    std::copy_n(six, 6, pattern.data() + 6 * q);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)), pattern.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

// Draws the open batch and empties it. The batch itself stays open with its state, so shapes that
// match it go on without a new layout. With nothing to draw, the counters are just reset, which
// also discards vertices whose mapped memory was lost.
void GLRenderer::flush() {
  const bool intact = closeVertexStore();
  const bool drawable = batchOpen_ && intact && (indexCount_ > 0 || implicitQuads_ > 0);
  // Taken and reset here, because the answer belongs to this batch alone; the next one has to
  // prove anew that it covers the viewport.
  const bool coversViewport = batchCoversViewport_;
  batchCoversViewport_ = false;
  if (!drawable) {
    vertexFloats_ = 0;
    vertexCount_ = 0;
    indexCount_ = 0;
    implicitQuads_ = 0;
    return;
  }
  if (coversViewport) clearOwed_ = false;  // every pixel is painted opaquely
  // Comes before the batch's state is applied, since clearing turns the scissor test off.
  clearFrameIfOwed();
  applyBatchState();
  const GLProgram& program = *batch_.program;
  // Bound again, as drawing the stencil clip binds its own buffer, and the attribute pointers
  // below refer to whichever buffer is bound when they are set.
  glBindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
  const GLsizei stride = layoutStride_ * static_cast<GLsizei>(sizeof(float));
  for (std::size_t s = 0; s < program.attributes.size(); ++s) {
    const GLProgram::AttributeSlot& slot = program.attributes[s];
    const int at = layout_[s];
    if (at >= 0) {
      glEnableVertexAttribArray(slot.location);
      const void* offset = reinterpret_cast<const void*>(batchOffset_ + static_cast<uintptr_t>(at) * sizeof(float));
      if (slot.packed) {
        // Normalised, so that a byte of 255 arrives as 1 and one of 128 as 128 / 255.
        glVertexAttribPointer(slot.location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
      } else {
        glVertexAttribPointer(slot.location, slot.components, GL_FLOAT, GL_FALSE, stride, offset);
      }
      continue;
    }
    // The same value for every vertex of the batch.
    glDisableVertexAttribArray(slot.location);
    const int index = static_cast<int>(s);
    float value[4] = {0, 0, 0, 0};
    if (index == program.alphaSlot) {
      value[0] = batch_.paintValues[0];
    } else if (index == program.colorMultiplierSlot) {
      std::copy_n(batch_.paintValues + 1, 4, value);
    } else if (index == program.colorOffsetSlot) {
      std::copy_n(batch_.paintValues + 5, 4, value);
    } else if (slot.parameter && batch_.fill) {
      if (const ShaderFillState::ParameterCopy* copy = batch_.fill->find(slot.parameter)) {
        for (std::size_t c = 0; c < copy->count() && c < 4; ++c) value[c] = copy->value(c);
      }
    }
    glVertexAttrib4fv(slot.location, value);
  }
  if (indexCount_ == 0) {
    // The batch holds nothing but quads, so the count alone says which part of the shared pattern
    // to use.
    bindQuadIndices(implicitQuads_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(implicitQuads_) * 6, GL_UNSIGNED_INT, nullptr);
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const std::size_t indexBytes = indexCount_ * sizeof(uint32_t);
    if (indexBytes > indexBufferBytes_) indexBufferBytes_ = std::max(indexBytes, indexBufferBytes_ * 2);
    // New storage is requested for each batch, so a draw still reading the earlier indices keeps
    // them and nothing has to wait.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBufferBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
  }
  for (std::size_t s = 0; s < program.attributes.size(); ++s) {
    // Enabled arrays belong to the context, not to the program: one left on at a location the next
    // program uses differently would still point to this batch's vertices.
    if (layout_[s] >= 0) glDisableVertexAttribArray(program.attributes[s].location);
  }
  ++drawCalls_;
  vertexFloats_ = 0;
  vertexCount_ = 0;
  indexCount_ = 0;
  implicitQuads_ = 0;
}

// Brings GL into the state the batch asks for, just before its draw call. Everything is set each
// time, except that the stencil is redrawn only when it holds another clip set.
void GLRenderer::applyBatchState() {
  const GLProgram& program = *batch_.program;
  if (batch_.clipSet != 0) {
    if (stencilClipSet_ != batch_.clipSet) drawStencilClip(batch_.clipSet);
    glEnable(GL_STENCIL_TEST);
    // Lets through the pixels whose level equals the number of quads in the set, which are those
    // inside all of them.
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
  if (batch_.drawsOpaque()) {
    glDisable(GL_BLEND);  // the same pixels: an opaque source replaces what is below
  } else {
    glEnable(GL_BLEND);
    setBlend(batch_.blend);
  }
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
        // Each sampler takes the texture of its own input; the batch's texture stands in where the
        // fill has none for it. The inputs were uploaded when the paint was set up, so no upload
        // happens here.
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
  // Uploads bind their texture to whichever unit is active, so the first one is made active again.
  glActiveTexture(GL_TEXTURE0);
  if (batch_.fill) {
    for (const GLProgram::UniformSlot& slot : program.uniforms) {
      const ShaderFillState::ParameterCopy* copy = batch_.fill->find(slot.parameter);
      if (copy && copy->hasValue) setUniform(slot, *copy);
    }
  }
}

// Writes a clip set into the stencil buffer, with colour writes turned off and the default program
// supplying the positions. It changes program, buffer and scissor state, so applyBatchState()
// calls it before setting its own. On a program that did not build it returns without marking the
// set as drawn.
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
  // All other attributes stay 0: no colour reaches the target, so only the position counts.
  stencilVertices_.assign(stride * 6, 0.0f);
  glBindBuffer(GL_ARRAY_BUFFER, stencilBuffer_);
  for (const GLProgram::AttributeSlot& slot : program->attributes) {
    glEnableVertexAttribArray(slot.location);
    glVertexAttribPointer(slot.location, slot.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(slot.offset) * sizeof(float)));
  }
  // Level k of the stencil means "inside the first k quads": each quad raises
  // the pixels that were inside all quads before it.
  for (std::size_t q = 0; q < count; ++q) {
    const std::array<Point, 4>& quad = clipSetQuads_[offset + q];
    // These corners run around the quad, so the triangles are 0, 1, 2 and 0, 2, 3, unlike the row
    // order used for picture quads.
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int v = 0; v < 6; ++v) {
      stencilVertices_[v * stride + program->positionOffset] = static_cast<float>(quad[corners[v]].x);
      stencilVertices_[v * stride + program->positionOffset + 1] = static_cast<float>(quad[corners[v]].y);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stencilVertices_.size() * sizeof(float)),
                 stencilVertices_.data(), GL_STREAM_DRAW);
    // Quad q raises only pixels at level q. With three quads, a pixel inside the first two ends at
    // 2, and a batch that asks for 3 does not draw there; one inside the third alone stays at 0.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(q), 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  for (const GLProgram::AttributeSlot& slot : program->attributes) glDisableVertexAttribArray(slot.location);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Noted so that further batches with the same clip set can use the stencil as it is. render()
  // resets it, because the numbers start again with each frame.
  stencilClipSet_ = clipSet;
}

// Reads the lower left width × height pixels of the current framebuffer and returns them as
// 0xAARRGGBB with the top row first. At a height of 600, row 0 of the result comes from GL row
// 599.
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

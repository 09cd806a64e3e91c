#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/PolygonTriangulator.h"
#include "display/geom/Rectangle.h"
#include "display/gl/GLProgram.h"
#include "display/gl/PixelCounter.h"
#include "display/shader/GraphicsShader.h"

namespace display {

class BitmapData;
class DisplayObject;
class Graphics;
class GLTexture;
class TexelRegionFinder;
struct GraphicsCommand;
struct ShaderFillState;

// Draws a display list with OpenGL 2.1 and GLSL 1.20-style programs, in the GL
// context current when it is made. Geometry is transformed to window pixels on
// the CPU and collected into batches; a batch is drawn with one call and ends
// when the texture, program, shader values, blend mode or clip change, so a
// drawQuads of one bitmap is one draw call however many quads it holds.
// Scroll rectangles clip through the scissor box (the window-aligned bounds
// of the clip). After warm-up a frame allocates nothing.
//
// What a batch sends is kept to what varies per vertex: values that are the
// same for the whole batch (the display object's alpha and colour transform
// under a shader fill, a shader attribute given one value) go once as constant
// attributes; a shader fill whose shader says its output is the texel times a
// colour (Shader::vertexTint) is drawn by the renderer's own texel × colour
// program with the colour packed into four bytes; batches made only of quads
// use a shared index buffer that is built once. A batch's vertices are written
// straight into mapped GL buffer storage (no copy kept on our side). With sync
// objects (GL 3.2) batches are appended to a ring of buffers mapped without
// synchronisation: the ring comes back to a buffer only once the fence set
// at the end of the frame in which it moved on from it has passed, so no
// storage is allocated per batch or frame, no draw is waited for and the
// frame's drawing is not flushed part way. Without them each batch orphans the
// buffer and maps new storage; index uploads orphan their buffer too.
// An opaque solid rectangle that covers the whole clip is a clear.
//
// Fill rate: a fill whose every pixel comes out opaque (an opaque texture or
// solid colour, at full alpha, under the normal blend mode; tinted quads of
// an opaque texture whatever their colour multipliers, as long as every
// vertex's alpha is full) is drawn without blending; the commands of a Graphics that come before an opaque fill over
// its whole clip are left out; and the frame's clear is left out when the
// first batch drawn paints the whole viewport opaquely. Each gives the same
// picture as drawing everything with blending (setOpaqueShortcuts(false)).
class GLRenderer {
 public:
  GLRenderer();
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Clears to `background` (0xRRGGBB) and draws `root` and its children into a
  // viewport of width × height pixels.
  void render(const DisplayObject& root, int width, int height, uint32_t background);
  int drawCalls() const { return drawCalls_; }
  // The pixels the last frame covered (counted only while enabled).
  void countPixels(bool enabled) { pixels_.setEnabled(enabled); }
  const PixelCounts& pixelCounts() const { return pixels_.counts(); }
  // The fill-rate shortcuts above; on unless turned off (to compare pictures).
  void setOpaqueShortcuts(bool enabled) { opaqueShortcuts_ = enabled; }
  // The largest side of a texture a picture uploaded ahead is held in;
  // larger pictures are held as tiles (TextureTiles). Smaller tiles put the
  // cuts where a test can see them.
  void setTileSide(int side) { tileSide_ = side; }
  static constexpr int kTileSide = 1024;
  // About 4 MB of texels a frame (see uploadAhead).
  static constexpr int kUploadAheadTexels = 1 << 20;

  // The framebuffer as straight ARGB rows, top row first (for tests and screenshots).
  std::vector<uint32_t> readPixels(int width, int height) const;

 private:
  struct Batch {
    GLProgram* program = nullptr;
    const ShaderFillState* fill = nullptr;
    GLTexture* texture = nullptr;
    TextureFilter filter = TextureFilter::Nearest;
    bool wrap = false;
    BlendMode blend = BlendMode::Normal;
    bool hasColorTransform = false;
    bool scissor = false;
    int clip[4] = {0, 0, 0, 0};
    int clipSet = 0;  // rotated clips through the stencil buffer; 0 = none
    // Under a shader fill the display object's alpha, colour multipliers and
    // offsets are the same for every vertex: sent once, not per vertex.
    bool constantPaint = false;
    float paintValues[9] = {};  // alpha, 4 multipliers, 4 offsets
    // Every pixel the fill paints comes out opaque: under the normal blend
    // mode it is drawn without blending.
    bool opaque = false;
    bool drawsOpaque() const { return opaque && blend == BlendMode::Normal; }
    bool operator==(const Batch&) const;
  };
  struct Paint;

  void renderTree(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct, BlendMode blend,
                  const std::optional<Rectangle>& clip);
  void renderGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                      const std::optional<Rectangle>& clip);
  void drawBitmap(const BitmapData& bitmap, bool smooth, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                  const std::optional<Rectangle>& clip);
  void drawQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m);
  void drawTriangles(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m);
  void drawPolygon(const Paint& paint, const double* xy, int count, const Matrix& m);
  void drawLine(const Paint& paint, double thickness, double x0, double y0, double x1, double y1, const Matrix& m);

  Paint basePaint(const ColorTransform& ct, BlendMode blend, const std::optional<Rectangle>& clip);
  // The fill a Begin…Fill command of `graphics` starts.
  Paint fillPaint(const Graphics& graphics, const GraphicsCommand& cmd, const ColorTransform& ct, BlendMode blend,
                  const std::optional<Rectangle>& clip);
  // The first command of `graphics` that can show: every command before an
  // opaque fill that covers the whole clip is hidden by it.
  std::size_t firstShownCommand(const Graphics& graphics, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                                const std::optional<Rectangle>& clip);
  // Whether the rectangle x, y, width, height through `m` covers the batch's
  // whole target box (upright shapes only).
  bool coversBox(const Batch& batch, const Matrix& m, double x, double y, double width, double height) const;
  void targetBox(const Batch& batch, PixelCounter::Box& box) const;
  // Whether the open batch paints every pixel of the viewport opaquely with
  // the rectangle x, y, width, height through `m`.
  bool paintsWholeViewport(const Matrix& m, double x, double y, double width, double height) const;
  // Counting and the frame's clear, for a quad or triangle the open batch takes.
  void noteQuad(const Matrix& quad, double width, double height);
  void noteTriangle(const Matrix& m, const double* xy);
  // Clears to the frame's background now, if the frame's clear is still owed.
  void clearFrameIfOwed();
  bool setupTexturePaint(Paint& paint, const BitmapData& bitmap, bool smooth, bool repeat);
  bool setupSolidPaint(Paint& paint, uint32_t rgb, double alpha);
  bool setupShaderPaint(Paint& paint, const ShaderFillState& fill, const ColorTransform& ct);
  // Marks a texture or solid paint (drawn by the default program) opaque
  // when its texture is and its alpha stays full.
  void markOpaque(Paint& paint) const;
  // Whether the quads of `cmd` drawn with a tinted paint all come out opaque.
  bool tintedQuadsOpaque(const Paint& paint, const GraphicsCommand& cmd) const;
  void fillPath(const Paint& paint, const Matrix& m);
  GLProgram* programFor(Shader& shader);
  // The bitmap's GL copy with its current pixels. A copy held as tiles
  // stays so where `tilesAllowed` (the caller draws the tiles), else it is
  // made one whole texture.
  GLTexture* textureFor(const BitmapData& bitmap, bool tilesAllowed);
  // Uploads the whole of the bitmap into `texture`'s own storage.
  void uploadWhole(const BitmapData& bitmap, GLTexture& texture);
  // A copy held as tiles made one whole texture, for a draw that samples
  // the picture other than as upright texel rectangles.
  void makeWhole(GLTexture& texture);
  // The bitmap's GL copy made in this renderer's context, or null.
  GLTexture* currentTexture(const BitmapData& bitmap) const;
  // A new GL texture for the bitmap, its old copy dropped.
  GLTexture& freshTexture(BitmapData& bitmap);
  // Once the frame is drawn, uploads from the oldest bitmaps of
  // TextureUploads up to kUploadAheadTexels in all: small pictures go up
  // several a frame, a large one a band a frame; a bitmap goes back to the
  // front until its last band is up.
  void uploadAhead();
  // One band of the bitmap's upload (whole rows, `budget` texels at most but
  // at least one row), taken from `budget`; true once the whole bitmap is up.
  // Making the texture's storage is charged as many texels as it holds: one
  // larger than what is left is made at the start of the next frame, alone.
  // A bitmap drawn before that is uploaded whole by textureFor.
  bool uploadBandAhead(BitmapData& bitmap, int& budget);
  // The same for the width × height texels of the bitmap from x, y into
  // `texture`, which holds just those.
  bool uploadRegionBand(const BitmapData& bitmap, GLTexture& texture, int x, int y, int width, int height, int& budget);
  // The same over the tiles of a copy held as tiles, one after another.
  bool uploadTilesAhead(const BitmapData& bitmap, GLTexture& texture, int& budget);
  // Converts rows [firstRow, endRow) of the width texels from column x, row
  // y on into uploadScratch_ (premultiplied RGBA bytes, from its start) and
  // notes what they show (rows and columns counted from x, y).
  void convertRows(const BitmapData& bitmap, int x, int y, int width, int firstRow, int endRow,
                   TexelRegionFinder& regions);
  // kUploadAheadTexels, about 4 MB of texels a frame: a large picture
  // prepared ahead goes up over a few frames instead of stalling one, and the
  // many small ones a screen shows first (a play's digits and ratings) do not
  // take a frame each, so fewer are left for the coming screen's first frame.
  // kTileSide, 1024: a tile's storage is made in about the time a frame's
  // band of texels takes to send, and is charged as that band.
  // Opens `batch` (or keeps it open) with room for `vertices` more vertices:
  // every vertex a command writes is reserved before its first one.
  void begin(const Batch& batch, std::size_t vertices);
  // Appends one vertex: window position, texture coordinate and the paint's
  // colour; `vertexIndex` picks the shader fill's per-vertex attribute values.
  // Returns the vertex's number within the batch, for index().
  uint32_t vertex(const Paint& paint, const Matrix& m, double x, double y, double u, double v, std::size_t vertexIndex);
  void index(uint32_t a, uint32_t b, uint32_t c);
  // The next `floats` floats of vertex data, within the room begin() reserved;
  // the caller fills them.
  float* appendVertexFloats(std::size_t floats);
  // Maps buffer storage with room for at least `floats` floats (or, if it
  // cannot be mapped, uses vertices_ instead).
  void openVertexStore(std::size_t floats);
  // Ends the writing: unmaps the storage, or uploads vertices_. False when
  // the driver lost the mapped data (the batch is then not drawn).
  bool closeVertexStore();
  struct StreamBuffer;
  // Moves the ring on to its next buffer, with room for `bytes`.
  StreamBuffer& nextStreamBuffer(std::size_t bytes);
  // Writes the indices of the quads drawn so far without them, so that other
  // geometry can join the batch.
  void materializeQuadIndices();
  void drawTintedQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m);
  // The quads of a texture held as tiles: each quad drawn as the parts of
  // it over each tile, from that tile's texture; the cuts fall on the same
  // vertex positions on both sides, so the parts meet without a seam.
  void drawTiledQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m);
  // Where the tinted program's inputs go in a vertex of the open batch.
  struct TintedLayout {
    int stride;
    int at[4];  // position, texture coordinate, alpha, packed colour
  };
  TintedLayout tintedLayout() const;
  // Writes the part x0, y0 to x1, y1 of quad q (in the quad's own
  // coordinates) into the open batch; texel u, v shows at x0, y0.
  void writeTintedQuad(const Paint& paint, const TintedLayout& layout, std::size_t q, double x0, double y0, double x1,
                       double y1, double u, double v, const Matrix& quad);
  // Large upright quads of a texture with clear edges or solid rows: each is
  // drawn through scissor boxes that leave out the pixels over clear texels
  // and draw those over solid rows without blending.
  bool worthSplitting(const Paint& paint, const GraphicsCommand& cmd) const;
  void drawSplitTintedQuads(const Paint& paint, const GraphicsCommand& cmd, const Matrix& m);
  // Indexes a quad just written (top-left vertex first): implicitly while the
  // batch holds only quads, else with its own six indices.
  void endQuad(bool implicit, uint32_t topLeft);
  // A solid rectangle that paints every pixel of the batch's clip opaquely
  // is a clear of that colour; true when it was drawn that way.
  bool clearInstead(const Paint& paint, double x, double y, double w, double h, const Matrix& m);
  void layOutBatch();
  void bindQuadIndices(std::size_t quads);
  void flush();
  void applyBatchState();
  // Marks the pixels inside every quad of the clip set in the stencil buffer.
  void drawStencilClip(int clipSet);

  rt::Ref<GraphicsShader> defaultShader_;
  rt::Ref<GraphicsShader> tintShader_;  // texel × per-vertex colour
  rt::Ref<BitmapData> white_;
  // Where the open batch's vertices go: the mapped vertex buffer, or
  // vertices_ where the driver cannot map it; vertexRoom_ floats in all.
  float* vertexOut_ = nullptr;
  std::size_t vertexRoom_ = 0;
  bool vertexMapped_ = false;
  std::vector<float> vertices_;
  std::size_t vertexFloats_ = 0;
  uint32_t vertexCount_ = 0;
  std::vector<uint32_t> indices_;
  std::size_t indexCount_ = 0;
  unsigned int indexBuffer_ = 0;
  std::size_t indexBufferBytes_ = 0;
  // Quads drawn at the start of the open batch whose indices are implicit:
  // the shared quad index buffer holds them.
  uint32_t implicitQuads_ = 0;
  unsigned int quadIndexBuffer_ = 0;
  std::size_t quadIndexCapacity_ = 0;  // quads
  // The open batch's vertex layout: where each program attribute goes in a
  // vertex (-1: sent once for the batch) and the floats per vertex.
  std::vector<int> layout_;
  int layoutStride_ = 0;
  std::vector<uint32_t> uploadScratch_;  // RGBA bytes, premultiplied, a word a texel
  std::vector<double> path_;  // points of the filled shape being drawn with moveTo/lineTo
  PolygonTriangulator triangulator_;
  Batch batch_;
  bool batchOpen_ = false;
  struct StreamBuffer {
    unsigned int id = 0;
    std::size_t bytes = 0;
    // Set at the end of the frame in which the ring moved on from it (after
    // the last draw that reads it); several buffers may share one.
    void* fence = nullptr;
    bool awaitingFence = false;  // the ring left it in this frame
  };
  // Gives every buffer the ring left in this frame a fence, one for all.
  // At the end of a frame, where the driver flushes for the swap anyway: a
  // fence makes the driver flush its queued drawing, so one set mid-frame
  // would split the frame's drawing in two.
  void fenceLeftBuffers();
  // Waits until nothing reads `buffer` any more and forgets its fence.
  void waitForFence(StreamBuffer& buffer);
  // Forgets `fence` in every buffer that shares it and deletes it.
  void releaseFence(void* fence);
  static constexpr std::size_t kStreamBuffers = 3;
  StreamBuffer stream_[kStreamBuffers];
  bool syncedStream_ = false;   // the ring; else one buffer orphaned per batch
  std::size_t streamIndex_ = 0;
  std::size_t streamOffset_ = 0;  // bytes of the current buffer already used
  // The open batch's storage: its buffer and the byte offset of its first vertex.
  unsigned int batchBuffer_ = 0;
  std::size_t batchOffset_ = 0;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
  int drawCalls_ = 0;
  PixelCounter pixels_;
  bool opaqueShortcuts_ = true;
  int tileSide_ = kTileSide;
  // The frame's clear waits for the first batch drawn: not needed when that
  // batch paints the whole viewport opaquely.
  bool clearOwed_ = false;
  uint32_t background_ = 0;
  bool batchCoversViewport_ = false;
  float projection_[16] = {};
  uint32_t contextGeneration_;

  // Scroll rectangles that are rotated or skewed on screen clip through the
  // stencil buffer (when the context has one; otherwise by their bounds only).
  bool hasStencil_ = false;
  std::vector<std::array<Point, 4>> clipQuads_;           // the clips in force while walking the tree
  std::vector<std::array<Point, 4>> clipSetQuads_;        // every clip set of the frame, one after another
  std::vector<std::pair<std::size_t, std::size_t>> clipSets_;  // offset and count into clipSetQuads_
  int currentClipSet_ = 0;
  int stencilClipSet_ = -1;  // the clip set the stencil buffer holds
  std::vector<float> stencilVertices_;
  unsigned int stencilBuffer_ = 0;  // its own: the vertex buffer may hold a batch waiting for the stencil
};

}  // namespace display

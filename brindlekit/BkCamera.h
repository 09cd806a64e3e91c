#pragma once
// A view of the world: a rectangle of the screen that shows the world from a
// scroll position at a zoom. Objects draw themselves on each of their cameras;
// the camera batches what they hand it into draw items (one per run of equal
// texture and settings) and turns them into display-layer commands on its
// `canvas` once per frame. It also carries the flash, fade and shake effects,
// following of a target within a dead zone, and scroll bounds.
//
// Display structure (window pixels): `flashSprite` sits at the camera's centre
// and carries its rotation; `_scrollRect` under it clips to the camera's size
// and is centred on it. In tile mode `canvas` under that receives the
// drawing, scaled by the zoom about the centre, with the camera's alpha and
// tint. In blit mode (no GL context) the camera owns a pixel `buffer` of its
// size instead: every drawing operation paints into it at once on the CPU,
// and `_flashBitmap` shows it, scaled by the zoom, with the alpha and tint.
// The render mode is fixed for the camera's life: the objects of the other
// mode are never made.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkBasic.h"
#include "brindlekit/BkCameraFollowStyle.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/BitmapFilter.h"
#include "display/BlendMode.h"
#include "display/Sprite.h"
#include "display/Vector.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"

namespace display {
class Bitmap;
class BitmapData;
class Graphics;
}  // namespace display

namespace brindlekit {

class BkDrawBaseItem;
class BkDrawQuadsItem;
class BkDrawTrianglesItem;
class BkFrame;
class BkGraphic;
class BkObject;
class BkSprite;

class BkCamera : public BkBasic {
 public:
  using Callback = std::function<void()>;
  using FilterList = std::vector<rt::Ref<display::BitmapFilter>>;

  // The cameras that objects without a list of their own draw on. The camera
  // front end owns the list; groups swap it for the duration of their draw.
  static BkCameraListRef defaultCameras;
  // Zoom of cameras created or zoomed with 0; the registry sets the game's.
  static double defaultZoom;
  // Pools of free draw items shared by all cameras, linked through nextTyped.
  static rt::Ref<BkDrawQuadsItem> _storageTilesHead;
  static rt::Ref<BkDrawTrianglesItem> _storageTrianglesHead;
  // Blit mode's scratch for drawTriangles, made at its first use: the moved
  // vertices, the sprite whose graphics draw them into a buffer, the position
  // used when none is given and the bounds of the vertices.
  static rt::Ref<display::FloatVector> drawVertices;
  static rt::Ref<display::Sprite> trianglesSprite;
  static rt::Ref<BkPoint> renderPoint;
  static rt::Ref<BkRect> renderRect;

  static BkCameraListRef get_defaultCameras() { return defaultCameras; }
  static BkCameraListRef set_defaultCameras(BkCameraListRef value) { return defaultCameras = std::move(value); }
  // Drops every pooled item (end of the process or of a test).
  static void clearPools();

  // --- position, size and zoom ---
  double x = 0;
  double y = 0;
  double scaleX = 0;
  double scaleY = 0;
  double totalScaleX = 0;
  double totalScaleY = 0;
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  double initialZoom = 1;
  // The visible part of the world in camera coordinates: zooming in shrinks
  // it symmetrically about the centre, zooming out enlarges it.
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;

  // --- following and scrolling ---
  std::optional<BkCameraFollowStyle> style;
  rt::Ref<BkObject> target;
  rt::Ref<BkPoint> targetOffset;
  // Fraction of the way to the scroll target covered per step, in units of
  // 60 steps per second.
  double followLerp = 1;
  rt::Ref<BkRect> deadzone;
  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;
  // World position shown at the camera's top-left corner.
  rt::Ref<BkPoint> scroll;
  rt::Ref<BkPoint> followLead;

  // --- appearance ---
  uint32_t bgColor = 0xFF000000u;
  bool useBgAlphaBlending = false;
  bool pixelPerfectRender = false;
  double alpha = 1;
  double angle = 0;
  uint32_t color = 0xFFFFFFFFu;
  bool antialiasing = false;
  bool filtersEnabled = true;

  // --- display objects ---
  rt::Ref<display::Sprite> flashSprite;
  rt::Ref<display::Sprite> _scrollRect;
  rt::Ref<display::Sprite> canvas;
  // Blit mode: the camera's pixels, a sprite showing them, the bitmap that
  // puts them on screen and the bitmap translucent fills are made in.
  rt::Ref<display::BitmapData> buffer;
  rt::Ref<BkSprite> screen;
  rt::Ref<display::Bitmap> _flashBitmap;
  rt::Ref<display::BitmapData> _fill;
  // Blit mode: the buffer holds an earlier camera's pixels until its first
  // background fill (it is hidden until then).
  bool _bufferUnfilled = false;
  // Blit mode: the whole buffer and its origin, for fills.
  display::Rectangle _flashRect;
  display::Point _flashPoint;
  // Blit mode: camera space to buffer pixels, used while zoomed out below
  // initialZoom (the buffer then shows more than the camera's size of world).
  display::Matrix _blitMatrix;
  bool _useBlitMatrix = false;

  // --- effects ---
  uint32_t _fxFlashColor = 0;
  double _fxFlashDuration = 0;
  Callback _fxFlashComplete;
  double _fxFlashAlpha = 0;
  uint32_t _fxFadeColor = 0;
  double _fxFadeDuration = 0;
  bool _fxFadeIn = false;
  Callback _fxFadeComplete;
  bool _fxFadeCompleted = true;
  double _fxFadeAlpha = 0;
  double _fxShakeIntensity = 0;
  double _fxShakeDuration = 0;
  Callback _fxShakeComplete;
  BkAxes _fxShakeAxes = BkAxes::XY;
  std::optional<FilterList> _filters;

  // --- scratch and derived values ---
  rt::Ref<BkPoint> _flashOffset;
  rt::Ref<BkPoint> _lastTargetPosition;
  rt::Ref<BkPoint> _scrollTarget;
  rt::Ref<BkPoint> _point;
  rt::Ref<BkRect> _bounds;
  display::Matrix _helperMatrix;
  display::Point _helperPoint;

  // --- draw stack: the frame's items in drawing order (through `next`) and
  // the newest item of each kind (owning lists through nextTyped) ---
  BkDrawBaseItem* _headOfDrawStack = nullptr;
  BkDrawBaseItem* _currentDrawItem = nullptr;
  rt::Ref<BkDrawQuadsItem> _headTiles;
  rt::Ref<BkDrawTrianglesItem> _headTriangles;

  // A width or height below 1 takes the game's size; a zoom of 0 takes
  // defaultZoom. Create with rt::make: construct() sizes the camera and
  // dispatches the front end's cameraResized three times.
  BkCamera(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
  ~BkCamera() override;
  // Registers the camera and its follow styles for access by name; idempotent.
  static void registerClass();
  void construct() override;

  void update(double elapsed) override;
  void destroy() override;
  bool set_visible(bool value) override;

  // --- view (BkCamera.cpp) ---
  void setPosition(double x = 0, double y = 0);
  void setSize(int32_t width, int32_t height);
  void setScale(double x, double y);
  void onResize();
  double set_x(double value);
  double set_y(double value);
  int32_t set_width(int32_t value);
  int32_t set_height(int32_t value);
  double set_zoom(double value);
  double set_alpha(double value);
  double set_angle(double value);
  uint32_t set_color(uint32_t value);
  bool set_antialiasing(bool value);
  void calcOffsetX();
  void calcOffsetY();
  void updateFlashSpritePosition();
  void updateFlashOffset();
  void updateScrollRect();
  void updateInternalSpritePositions();
  void updateBlitMatrix();
  // Strict on all four sides: touching the visible area's edge is outside.
  bool containsPoint(const BkPoint& point, double width = 0, double height = 0) const;
  // World to camera space: unchanged in tile mode, moved by the view offset
  // in blit mode.
  BkRect& transformRect(BkRect& rect) const;
  BkPoint& transformPoint(BkPoint& point) const;
  BkPoint& transformVector(BkPoint& vector) const;
  display::DisplayObject& transformObject(display::DisplayObject& object) const;

  // --- effects (BkCameraEffects.cpp) ---
  void flash(uint32_t color = 0xFFFFFFFFu, double duration = 1, Callback onComplete = nullptr, bool force = false);
  void fade(uint32_t color = 0xFF000000u, double duration = 1, bool fadeIn = false, Callback onComplete = nullptr,
            bool force = false);
  void shake(double intensity = 0.05, double duration = 0.5, Callback onComplete = nullptr, bool force = true,
             std::optional<BkAxes> axes = std::nullopt);
  // Ends the three effects without their callbacks. A running fade keeps
  // running from strength 0.
  void stopFX();
  void setFilters(std::optional<FilterList> filters);
  void updateFlash(double elapsed);
  void updateFade(double elapsed);
  void completeFade();
  void updateShake(double elapsed);
  void drawFX();

  // --- following (BkCameraFollow.cpp) ---
  void follow(const rt::Ref<BkObject>& target, std::optional<BkCameraFollowStyle> style = std::nullopt,
              std::optional<double> lerp = std::nullopt);
  void snapToTarget();
  void focusOn(const rt::Ref<BkPoint>& point);
  void updateFollow();
  void updateScroll();
  void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                       std::optional<double> maxY);
  void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0,
                           bool updateWorld = false);
  BkCamera& copyFrom(const BkCamera& camera);
  double set_followLerp(double value);

  // --- draw stack (BkCameraDrawStack.cpp) ---
  BkDrawQuadsItem& startQuadBatch(const rt::Ref<BkGraphic>& graphic, bool colored, bool hasColorOffsets = false,
                                  std::optional<display::BlendMode> blend = std::nullopt, bool smooth = false,
                                  const rt::Ref<BkGraphicsShader>& shader = nullptr);
  BkDrawTrianglesItem& startTrianglesBatch(const rt::Ref<BkGraphic>& graphic, bool smoothing = false,
                                           bool colored = false,
                                           std::optional<display::BlendMode> blend = std::nullopt);
  BkDrawTrianglesItem& getNewDrawTrianglesItem(const rt::Ref<BkGraphic>& graphic, bool smoothing = false,
                                               bool colored = false,
                                               std::optional<display::BlendMode> blend = std::nullopt);
  void clearDrawStack();
  void render();
  // Room for this camera's frames of up to `batches` quad batches of up to
  // `quadsPerBatch` quads each, made now so that such a frame allocates
  // nothing: the shared pool holds enough batch items for every camera's
  // reservation together, every item has room for the largest reserved
  // batch, and this camera's canvas has its commands and shader-fill copies
  // sized by drawing a stand-in stack of copies of `sample` once (cleared
  // at once; the canvas is drawn anew at the next lock anyway). Room is
  // never given back. A state calls it at set-up for its busiest frame.
  void reserveDrawStack(std::size_t batches, std::size_t quadsPerBatch, const BkFrame& sample);
  void drawPixels(const BkFrame* frame, const display::BitmapData* pixels, const display::Matrix& matrix,
                  const display::ColorTransform* transform = nullptr,
                  std::optional<display::BlendMode> blend = std::nullopt, bool smoothing = false,
                  const rt::Ref<BkGraphicsShader>& shader = nullptr);
  // drawPixels for a frame that has its graphic: the quad joins the newest
  // batch when its settings match, else starts one. Inline
  // (BkCameraQuadBatch.h), so the sprite draw appends without a call.
  void batchQuad(const BkFrame& frame, display::Matrix matrix, const display::ColorTransform* transform,
                 std::optional<display::BlendMode> blend, bool smoothing, BkGraphicsShader* shader);
  void copyPixels(const BkFrame* frame, const display::BitmapData* pixels, const display::Rectangle& sourceRect,
                  const display::Point& destPoint, const display::ColorTransform* transform = nullptr,
                  std::optional<display::BlendMode> blend = std::nullopt, bool smoothing = false,
                  const rt::Ref<BkGraphicsShader>& shader = nullptr);
  void drawTriangles(const rt::Ref<BkGraphic>& graphic, const display::FloatVector& vertices,
                     const display::IntVector& indices, const display::FloatVector& uvtData,
                     const display::IntVector* colors = nullptr, BkPoint* position = nullptr,
                     std::optional<display::BlendMode> blend = std::nullopt, bool repeat = false,
                     bool smoothing = false);
  // Fills the visible area, one pixel beyond it on every side, with the
  // colour's low 24 bits at fxAlpha; nothing when fxAlpha is 0.
  void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0, display::Graphics* graphics = nullptr);
  // Blit mode: a new buffer when the camera's size changed, and the blit
  // matrix brought up to date. Nothing in tile mode.
  void checkResize();
  // The background fill of the frame. Tile mode: the colour's low 24 bits at
  // its alpha. Blit mode: the colour replaces the buffer's pixels, or blends
  // over the last frame's with useBgAlphaBlending.
  void fillBackground();

  // --- sprite drawing (BkCameraSpriteDraw.cpp) ---
  // Draws a sprite on each of its cameras that is visible, exists and may
  // show it. Allocates nothing.
  static void drawSprite(BkSprite& sprite);
  // Whether the sprite may be visible on this camera: an unrotated box, or a
  // square that holds the frame under any rotation about its origin.
  bool spriteOnScreen(BkSprite& sprite);
  // The full transform path: frame placement, origin, scale, rotation and
  // screen position, handed to drawPixels.
  void drawSpriteComplex(BkSprite& sprite);
  // The window's scale of game pixels: the scale mode's, 1 until it has measured a window.
  // Pointers divide by it too.
  static double windowScaleX();
  static double windowScaleY();

 private:
  void dispatchResized();
  void applyFilters();
  void fillEffect(uint32_t color, double strength);
  // Blit mode (BkCameraBlit.cpp): the construction, display and drawing
  // steps that work on the camera's buffer.
  void createBlitObjects();
  void destroyBlitObjects();
  // Frees the buffer of the screen sprite's graphic, when only the screen
  // uses it, so that it outlives the screen; whether the buffer is the
  // camera's to hand on.
  bool takeBufferFromScreen();
  void makeBuffer();
  void applyBlitScale();
  void blitDrawPixels(const display::BitmapData* pixels, const display::Matrix& matrix,
                      std::optional<display::BlendMode> blend, bool smoothing);
  void blitCopyPixels(const BkFrame* frame, const display::BitmapData* pixels, const display::Rectangle& sourceRect,
                      const display::Point& destPoint, bool smoothing);
  void blitTriangles(const rt::Ref<BkGraphic>& graphic, const display::FloatVector& vertices,
                     const display::IntVector& indices, const display::FloatVector& uvtData, BkPoint* position,
                     bool repeat, bool smoothing);
  void blitFill(uint32_t color, bool blendAlpha);
  // Before the first background fill over a buffer an earlier camera left.
  void revealBuffer();
  // The display object that shows the camera's drawing: canvas or _flashBitmap.
  display::DisplayObject* shownObject() const;
  BkDrawQuadsItem& takeQuadItem();
  // A quad item taken from the pool, set up for these settings and linked
  // as the newest item: the start of a batch no current one matches.
  BkDrawQuadsItem& newQuadBatch(const rt::Ref<BkGraphic>& graphic, bool colored, bool hasColorOffsets,
                                int32_t blendCode, std::optional<display::BlendMode> blend, bool smooth,
                                const rt::Ref<BkGraphicsShader>& shader);
  // What makes a quad batch, besides graphic, blend, smoothing and shader.
  struct QuadBatchKey {
    int32_t blendCode;
    bool colored;
    bool hasColorOffsets;
  };
  // batchQuad's rarer cases: `joined` (a batch of another class) takes the
  // quad through its addQuad; without one a new batch starts.
  void batchQuadElsewhere(BkDrawQuadsItem* joined, const QuadBatchKey& key, const BkFrame& frame,
                          const display::Matrix& matrix, const display::ColorTransform* transform,
                          std::optional<display::BlendMode> blend, bool smoothing, BkGraphicsShader* shader);
  // Draws `batches` batches of `quadsPerBatch` copies of `sample` into the
  // canvas and clears them again, leaving the storage they needed.
  void rehearseBatches(std::size_t batches, std::size_t quadsPerBatch, const BkFrame& sample);
  BkDrawTrianglesItem& takeTrianglesItem();
  void linkItem(BkDrawBaseItem& item);

  // Quads every batch item has room for, and this camera's share of the pool.
  static std::size_t _reservedQuadsPerItem;
  std::size_t _reservedBatches = 0;
  int32_t requestedWidth_ = 0;
  int32_t requestedHeight_ = 0;
  double requestedZoom_ = 0;
  // The filters last given to flashSprite, so a step only assigns on change.
  bool filtersApplied_ = false;
  bool filtersChanged_ = true;
};

}  // namespace brindlekit

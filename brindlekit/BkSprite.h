#pragma once
// The engine's drawable object: a BkObject that shows one frame of a cached
// graphic, scaled, rotated, mirrored, tinted and clipped.
//
// Every load ends in the `frames` setter, which does the bookkeeping: the
// animations are dropped, the graphic use moves to the new graphic, frame 0
// is shown and the frame sizes, hitbox and origin are reset. The sprite holds
// exactly one use of its graphic. What is drawn is `_frame`, the sprite's own
// copy of `frame` clipped by `clipRect`.
//
// Sprites can be followed through an rt::Weak (a health icon tracking a
// title), which reads as null once the sprite is freed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkObject.h"
#include "brindlekit/animation/IBkAnimationTarget.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Weak.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkAnimationController;
class BkFrame;
class BkFramesCollection;
class BkGraphic;

class BkSprite : public BkObject, public IBkAnimationTarget, public rt::WeakTarget {
 public:
  // Draws a sprite on its cameras once its frame is ready. The cameras install
  // it; without one `draw` only prepares the frame.
  static std::function<void(BkSprite&)> drawOnCameras;

  explicit BkSprite(double x = 0, double y = 0, BkGraphicAsset simpleGraphic = {});
  // A cell of the sprite store for exactly a BkSprite; any other size (a
  // game's sprite class) comes from the global heap, line-aligned.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  // Makes the sprite's fields, properties and methods reachable by name
  // (scripts, tweens and UI layouts address sprites that way).
  static void registerClass();
  ~BkSprite() override;
  void construct() override;
  void initVars() override;
  void destroy() override;
  // The group walks' memory hints for a sprite of exactly this class, in
  // the order the walk gives them: the sprite's own lines the pass reads
  // but the first (see BkObject::prefetchObjectFieldsPastFirstLine), then
  // what those point at, then (a draw) the frame copy's rectangle.
  void prefetchFieldsPastFirstLine(Pass pass) const;
  void prefetchParts(Pass pass) const;
  void prefetchFrameRect(Pass pass) const;
  // The three as one call, for subclasses: the walks give an engine sprite
  // its hints inline.
  void prefetch(Pass pass, int32_t step) const override;
  void update(double elapsed) override;
  // The whole of update, for a sprite of exactly this class (the caller has
  // made sure), when it calls nothing: not destroyed, no animation can run
  // and the object's step calls nothing (BkObject::stepWithoutCalls). Then it
  // runs it and answers true; otherwise it changes nothing and answers false.
  // Inline, for the group walks.
  bool updateWithoutCalls(double elapsed);
  void draw() override;

  // --- loading ---
  virtual rt::Ref<BkSprite> clone();
  virtual BkSprite& loadGraphicFromSprite(BkSprite& sprite);
  virtual BkSprite& loadGraphic(const BkGraphicAsset& graphic, bool animated = false, int32_t frameWidth = 0,
                                int32_t frameHeight = 0, bool unique = false, BkGraphicKey key = std::nullopt);
  virtual BkSprite& loadRotatedGraphic(const BkGraphicAsset& graphic, int32_t rotations = 16, int32_t frame = -1,
                                       bool antiAliasing = false, bool autoBuffer = false, BkGraphicKey key = std::nullopt);
  BkSprite& loadRotatedFrame(const rt::Ref<BkFrame>& frame, int32_t rotations = 16, bool antiAliasing = false,
                             bool autoBuffer = false);
  virtual BkSprite& makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                BkGraphicKey key = std::nullopt);
  virtual void graphicLoaded() {}

  // --- geometry ---
  virtual void updateHitbox();
  virtual void resetHelpers();
  void resetSize();
  void resetFrameSize();
  void resetSizeFromFrame();
  void resetFrame();
  void setGraphicSize(int32_t width = 0, int32_t height = 0);
  void centerOffsets(bool adjustPosition = false);
  void centerOrigin();
  rt::Ref<BkPoint> getGraphicMidpoint(rt::Ref<BkPoint> point = nullptr) const;
  void setFacingFlip(int32_t direction, bool flipX, bool flipY);
  // Each direction's mirroring as set by setFacingFlip: fn(direction, flipX, flipY).
  template <class Fn>
  void eachFacingFlip(Fn fn) const {
    for (const auto& [direction, flip] : _facingFlip) fn(direction, flip.x, flip.y);
  }
  void clearFacingFlips() { _facingFlip.clear(); }
  BkSprite& setFrames(const rt::Ref<BkFramesCollection>& frames, bool saveAnimations = true);
  bool checkFlipX() const;
  bool checkFlipY() const;
  // Whether checkFlipX and checkFlipY answer from the frame's and the
  // sprite's own flags alone: no animation that may run adds its mirroring.
  bool flipsFromFlagsOnly() const { return !animationMayRun(); }
  void updateAnimation(double elapsed);

  // --- the frame as drawn ---
  void checkEmptyFrame();
  virtual void calcFrame(bool runOnCpp = false);
  virtual void drawFrame(bool force = false);
  // Brings `framePixels` up to the frame when it changed. In blit mode a
  // frame that is its whole picture, shown unmirrored and untinted, is drawn
  // from the picture's own bitmap (`framePixels` then is that bitmap, read
  // only); any other frame is painted into the sprite's own copy.
  rt::Ref<display::BitmapData> updateFramePixels();
  // `framePixels` as the sprite's own copy, painted now if it shared the
  // picture: for callers that may write into it.
  const rt::Ref<display::BitmapData>& ownFramePixels();
  // Blit mode's test for the plain copy: unturned (or pre-rotated), unscaled,
  // unblended and pixel-perfect on the camera (the sprite's own setting
  // without one).
  bool isSimpleRenderBlit(BkCamera* camera = nullptr) const;
  // The camera's questions while drawing this sprite; a subclass may answer
  // them its own way (a skewed sprite transforms differently).
  // Whether the sprite may be visible on the camera (BkG.camera when null).
  bool isOnScreen(BkCamera* camera = nullptr) override;
  // Whether the plain pixel copy may be used on the camera: never in tile mode.
  virtual bool isSimpleRender(BkCamera* camera);
  // The full transform path to the camera.
  virtual void drawComplex(BkCamera* camera);
  // Blit mode's plain copy of the frame pixels at the screen position in
  // `_point`, rounded down when pixel-perfect.
  void drawSimple(BkCamera* camera);
  // Whether the frame pixel under a world point (on that camera's view) is
  // at least `mask` opaque after the sprite's alpha; scale and angle play no part.
  virtual bool pixelsOverlapPoint(const rt::Ref<BkPoint>& point, uint32_t mask = 0xFF, BkCamera* camera = nullptr);
  // Brings the cached sine and cosine up to the angle; inline, as the draw
  // asks every frame and the angle has mostly not changed.
  void updateTrig() {
    if (_angleChanged) lookUpTrig();
  }

  // --- colour and pixels ---
  virtual void updateColorTransform();
  void setColorTransform(double redMultiplier = 1.0, double greenMultiplier = 1.0, double blueMultiplier = 1.0,
                         double alphaMultiplier = 1.0, int32_t redOffset = 0, int32_t greenOffset = 0,
                         int32_t blueOffset = 0, int32_t alphaOffset = 0);
  // The changed positions when asked for them; otherwise an empty list when
  // anything changed and nothing when nothing did.
  virtual std::optional<std::vector<rt::Ref<BkPoint>>> replaceColor(uint32_t color, uint32_t newColor,
                                                                     bool fetchPositions = false);
  virtual void stamp(BkSprite& brush, int32_t x = 0, int32_t y = 0);

  // --- properties ---
  virtual rt::Ref<display::BitmapData> get_pixels() const;
  virtual const rt::Ref<display::BitmapData>& set_pixels(const rt::Ref<display::BitmapData>& pixels);
  virtual rt::Ref<BkFrame> set_frame(const rt::Ref<BkFrame>& value);
  virtual int32_t set_facing(int32_t direction);
  virtual double set_alpha(double value);
  virtual uint32_t set_color(uint32_t color);
  virtual std::optional<display::BlendMode> set_blend(std::optional<display::BlendMode> value);
  virtual const rt::Ref<BkGraphic>& set_graphic(const rt::Ref<BkGraphic>& value);
  virtual const rt::Ref<BkRect>& set_clipRect(const rt::Ref<BkRect>& rect);
  virtual const rt::Ref<BkFramesCollection>& set_frames(const rt::Ref<BkFramesCollection>& frames);
  virtual bool set_flipX(bool value);
  virtual bool set_flipY(bool value);
  bool set_antialiasing(bool value) { return antialiasing = value; }
  bool set_useFramePixels(bool value);
  double set_angle(double value) override;

  // --- what the animation controller asks of its sprite ---
  bool hasAnimationFrames() const override;
  int32_t animationFrameCount() const override;
  const std::string* animationFrameName(int32_t index) const override;
  int32_t animationFrameIndexOf(std::string_view name) const override;
  void showAnimationFrame(int32_t index) override;
  const std::string* shownAnimationFrameName() const override;
  void markAnimationDirty() override { dirty = true; }
  double animationAngle() const override { return angle; }
  double animationBakedRotationAngle() const override { return bakedRotationAngle; }
  void animationActivityChanged(const BkAnimationController* controller, bool active) override;

  // The sprite's fields follow the object's (see BkObject) in the order of
  // use, with the sprite starting on a cache line: first what every update
  // reads (the animation controller, whether it can run, whether the angle
  // changed), then, in that line and the next three, everything the draw
  // reads (frame copy, placement points, cached sine and cosine, flags,
  // colour) and the matrix it writes, then what only loading, the pixel
  // paths and the rarer queries use.
  rt::Ref<BkAnimationController> animation;

 private:
  // The sprite's own controller (held here, so no other controller can take
  // its address).
  rt::Ref<BkAnimationController> watchedAnimation_;
  // Read by every update and draw.
  bool destroyed_ = false;
  // Whether the sprite's own controller has a current or pre-rotated
  // animation, as it last said. Trusted only while `animation` still is
  // that controller; otherwise the controller is asked as before.
  bool animationActive_ = false;
  // Whether `animation.update` may do anything: false only for the sprite's
  // own controller while it is idle.
  bool animationMayRun() const {
    // The common answer first: the sprite's own controller, idle.
    if (animation == watchedAnimation_ && !animationActive_) return false;
    return animation != nullptr;
  }
  // The controller's lines, for prefetchParts while an animation may run
  // (out of line: the controller's class is not known here).
  void prefetchAnimation() const;
  // What set_angle does after a change while an animation may run: out of
  // line, so that the common set_angle needs no stack frame.
  double showChangedAngle();

 public:
  bool _angleChanged = true;
  rt::Ref<BkFrame> _frame;
  double alpha = 1.0;
  double bakedRotationAngle = 0;
  rt::Ref<BkPoint> origin;
  rt::Ref<BkPoint> offset;
  rt::Ref<BkPoint> scale;
  rt::Ref<BkPoint> _halfSize;
  double _sinAngle = 0;
  double _cosAngle = 1;
  rt::Ref<display::BitmapData> framePixels;
  rt::Ref<rt::Object> shader;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool flipX = false;
  bool flipY = false;
  bool antialiasing = false;
  bool dirty = true;
  bool useFramePixels = true;
  std::optional<display::BlendMode> blend = display::noBlendMode();
  display::ColorTransform colorTransform;
  display::Matrix _matrix;

  rt::Ref<BkFrame> frame;
  int32_t numFrames = 0;
  int32_t facing = BkObject::RIGHT;
  rt::Ref<BkFramesCollection> frames;
  rt::Ref<BkGraphic> graphic;
  rt::Ref<BkGraphic> _frameGraphic;
  rt::Ref<BkRect> clipRect;
  uint32_t color = 0x00FFFFFF;
  bool useColorTransform = false;

  // Scratch values of the rarer paths (plain copies, pixel tests, stamps).
  display::Point _flashPoint;
  display::Rectangle _flashRect;
  display::Rectangle _flashRect2;
  display::Point _flashPointZero;

 private:
  // The sine and cosine of the current angle, from the table of recent angles.
  void lookUpTrig();
  // Paints the frame, mirrored as asked, into the sprite's own copy (a new
  // one when `framePixels` was the picture's bitmap).
  void paintFramePixels(bool mirrorX, bool mirrorY);
  // Drops `framePixels`, freeing it only when it is the sprite's own copy.
  void releaseFramePixels();
  // Whether `framePixels` is the frame's picture's bitmap, not a copy.
  bool framePixelsShared_ = false;

  struct FacingFlip {
    bool x;
    bool y;
  };
  std::map<int32_t, FacingFlip> _facingFlip;
  BkGraphicAsset simpleGraphic_;
};

inline void BkSprite::prefetchFieldsPastFirstLine(Pass pass) const {
  // The object's lines the pass reads, then the sprite's (see the field
  // order above): for an update its first fields (controller and flags),
  // for a draw everything up to the drawing matrix. The scratch values and
  // tables declared last stay out.
  prefetchObjectFieldsPastFirstLine(pass);
  if (pass == Pass::Update) {
    prefetchFields(this, &animation, &_angleChanged);
  } else {
    prefetchFields(this, &animation, &_matrix);
  }
}

inline void BkSprite::prefetchParts(Pass pass) const {
  prefetchObjectParts(pass);
  if (animationMayRun()) prefetchAnimation();
  if (pass == Pass::Draw) {
    // Of these points the draw reads the coordinates only.
    prefetchCoordinates(offset.get());
    prefetchCoordinates(origin.get());
    prefetchCoordinates(scale.get());
    prefetchCoordinates(_halfSize.get());
    // Of the frame, what placing and batching read: its rectangle and
    // graphic, flips, type and placement matrix.
    if (const BkFrame* shown = _frame.get()) prefetchFields(shown, &shown->frame, &shown->tileMatrix);
  }
}

inline void BkSprite::prefetchFrameRect(Pass pass) const {
  // The frame copy's own rectangle, whose address the copy holds: what the
  // batch reads for the quad's place in the texture.
  if (pass == Pass::Draw && _frame) prefetchObjects(_frame->frame.get());
}

inline bool BkSprite::updateWithoutCalls(double elapsed) {
  // Whether an animation may run is only read, so it can be asked first.
  return !destroyed_ && !animationMayRun() && stepWithoutCalls(elapsed);
}

}  // namespace brindlekit

/*
 * Gives a game object its picture and keeps everything derived from that picture in step. Loading
 * gets a graphic from the bitmap cache and turns it into a frame collection; set_frames adopts the
 * collection, and set_frame picks one entry, derives the sizes and fills the working copy
 * `_frame`. Changes to the look only set `dirty`; the pixels are repainted when a draw, a pixel
 * test or a stamp next needs them. Several methods borrow the `_flash*` members and `_matrix` as
 * scratch space. The end of the code exposes the class by name to scripts.
 */
#include "brindlekit/BkSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkBitmapDataUtil.h"
#include "brindlekit/util/BkPrefetch.h"
#include "brindlekit/util/BkThreadCells.h"
#include "display/BitmapData.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

// draw calls this hook once the sprite's frame is ready. While it is empty, draw still prepares
// the frame but puts nothing on a camera.
std::function<void(BkSprite&)> BkSprite::drawOnCameras;

namespace {

constexpr double PI = 3.141592653589793;
// White with a zero top byte. As a tint it gives each channel 255 / 255 = 1, so together with
// alpha 1 it means that no colour transform is needed.
constexpr uint32_t DEFAULT_COLOR = 0x00FFFFFF;

// Drops the fraction: 2.9 gives 2 and -2.9 gives -2. The test is written as a negation so that
// NaN, for which every comparison is false, also ends in 0; casting NaN or an out-of-range double
// to an integer is undefined.
int32_t truncated(double value) {
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

// Sine and cosine of recently turned-to angles (in degrees), by the angle's
// exact bits: sprites turning together share angles, and a hit gives the very
// numbers std::sin and std::cos gave for that angle (-0 and 0 stay apart).
class TrigTable {
 public:
  // Each angle has exactly one slot, and a miss overwrites whatever angle was held there. The
  // table therefore never grows, and two angles that share a slot only cost repeated misses, not
  // wrong results.
  void lookUp(double degrees, double& sine, double& cosine) {
    uint64_t key = 0;
    // Copying the bytes reads the bits without breaking the aliasing rules. Comparing bits also
    // lets a NaN angle find its own entry again, which == on doubles would never do.
    std::memcpy(&key, &degrees, sizeof key);
    const Entry& entry = entries_[slotOf(key)];
    // The last thing done, so that a hit (every sprite of a turning crowd
    // but the first at each angle) runs without the registers a call to sin
    // and cos needs saved.
    if (entry.key != key) [[unlikely]] return fill(entries_[slotOf(key)], key, degrees, sine, cosine);
    sine = entry.sine;
    cosine = entry.cosine;
  }

 private:
  // Ten bits make 1 << 10 = 1024 slots.
  static constexpr int kSlotBits = 10;
  // Every slot starts as the angle +0 (key 0), whose sine is 0 and cosine 1.
  struct Entry {
    // No "in use" flag is needed. Key 0 hashes to slot 0, where this starting entry is already
    // right, and in the other slots a stored 0 matches no key that hashes there.
    uint64_t key = 0;
    double sine = 0;
    double cosine = 1;
  };

  [[gnu::noinline, gnu::cold]] static void fill(Entry& entry, uint64_t key, double degrees, double& sine,
                                                double& cosine) {
    // Grouped as (PI / 180) * degrees. Another grouping can round differently and change the last
    // bit of the sine and cosine.
    const double radians = PI / 180 * degrees;
    entry.sine = std::sin(radians);
    entry.cosine = std::cos(radians);
    entry.key = key;
    sine = entry.sine;
    cosine = entry.cosine;
  }
  // Multiplicative hashing: the top bits depend on every bit of the value.
  static std::size_t slotOf(uint64_t key) {
    // The product wraps at 64 bits, and the shift by 64 - 10 = 54 keeps its top ten bits, an index
    // from 0 to 1023; key 1 lands in slot 632. Masking the low bits of the key instead would crowd
    // whole-degree angles together, since the low bits of such doubles are zero.
    return static_cast<std::size_t>((key * 11400714819323198485ull) >> (64 - kSlotBits));
  }
  Entry entries_[std::size_t{1} << kSlotBits];
};

// Built on first use and shared by all sprites. A miss writes to the table without a lock, so two
// threads must not look up angles at the same time.
TrigTable& trigTable() {
  static TrigTable table;
  return table;
}

// Turns a multiplier into a channel byte, rounded to nearest: 0.5 gives 127.5 + 0.5 = 128.
// Clamping comes before the cast, so 1.5 becomes 255 and -1 becomes 0, where casting a negative
// double to unsigned would be undefined.
uint32_t channelOf(double multiplier) {
  double v = std::floor(multiplier * 255 + 0.5);
  return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

// Only keeps the asset. construct does the loading, after the base class has been constructed.
BkSprite::BkSprite(double x, double y, BkGraphicAsset simpleGraphic)
    : BkObject(x, y), simpleGraphic_(std::move(simpleGraphic)) {}

BkSprite::~BkSprite() = default;

// Derived classes inherit this pair of operators, so the size may be larger than sizeof(BkSprite)
// and is passed on in both directions.
void* BkSprite::operator new(std::size_t size) { return BkThreadCells<BkSprite>::take(size); }
void BkSprite::operator delete(void* memory, std::size_t size) noexcept {
  BkThreadCells<BkSprite>::give(memory, size);
}

void BkSprite::construct() {
  BkObject::construct();
  set_useFramePixels(BkG::renderBlit);
  if (!simpleGraphic_.isNull()) {
    // The asset is moved out and the member reset to an empty one before loading, so the sprite
    // does not hold on to the source once construct is done.
    BkGraphicAsset asset = std::move(simpleGraphic_);
    simpleGraphic_ = BkGraphicAsset();
    loadGraphic(asset);
  }
}

void BkSprite::initVars() {
  BkObject::initVars();
  animation = rt::make<BkAnimationController>(this);
  // A second reference to the controller made here. `animation` is exposed as a field, so activity
  // reports are checked against this one instead.
  watchedAnimation_ = animation;
  animationActive_ = false;
  _flashPoint = display::Point();
  _flashRect = display::Rectangle();
  _flashRect2 = display::Rectangle();
  _flashPointZero = display::Point(0, 0);
  // Next to the object's scroll factor: the points the draw reads.
  offset = BkPoint::get(0, 0);
  // These four pooled points go back to the pool in destroy. A pooled point added here needs a
  // place in the list there as well.
  origin = BkPoint::get(0, 0);
  scale = BkPoint::get(1, 1);
  _halfSize = BkPoint::get(0, 0);
  _matrix.identity();
  colorTransform = display::ColorTransform();
}

// The order matters. The controller goes first and is set to null, so that set_frames(nullptr)
// below does not ask a destroyed controller to drop its animations. The frame pixels are released
// while `framePixelsShared_` still tells whether they belong to the graphic, and only then is the
// graphic let go.
void BkSprite::destroy() {
  BkObject::destroy();
  // From here on update, draw and the load methods return at once, so a late call cannot give the
  // sprite a new picture.
  destroyed_ = true;
  if (animation) animation->destroy();
  animation = nullptr;
  watchedAnimation_ = nullptr;
  // Setting each point to null after giving it back keeps a second destroy from returning the same
  // point to the pool twice.
  for (rt::Ref<BkPoint>* point : {&offset, &origin, &scale, &_halfSize}) {
    if (*point) (*point)->put();
    *point = nullptr;
  }
  releaseFramePixels();
  set_blend(std::nullopt);
  set_frames(nullptr);
  set_graphic(nullptr);
  // `_frame` is the copy that set_frame fills, not an entry of the collection, so destroying it
  // leaves the frames other sprites use alone.
  if (_frame) _frame->destroy();
  _frame = nullptr;
  if (_frameGraphic) _frameGraphic->destroy();
  _frameGraphic = nullptr;
  shader = nullptr;
}

void BkSprite::prefetchAnimation() const { prefetchObjects(animation.get()); }

// The steps go from the sprite's own fields to its parts and then to the frame rectangle. Every
// step other than 0 and 1 is treated as the last one.
void BkSprite::prefetch(Pass pass, int32_t step) const {
  if (step == 0) {
    prefetchFieldsPastFirstLine(pass);
  } else if (step == 1) {
    prefetchParts(pass);
  } else {
    prefetchFrameRect(pass);
  }
}

void BkSprite::update(double elapsed) {
  if (destroyed_) return;
  BkObject::update(elapsed);
  if (animationMayRun()) animation->update(elapsed);
}

// Advances the animation without the object's own update. update already does the same, so calling
// both in one frame moves the animation on by twice the elapsed time.
void BkSprite::updateAnimation(double elapsed) {
  if (animationMayRun()) animation->update(elapsed);
}

// Reports from a controller other than the watched one are ignored, as are all reports after
// destroy, which sets the watched reference to null.
void BkSprite::animationActivityChanged(const BkAnimationController* controller, bool active) {
  if (controller == watchedAnimation_.get()) animationActive_ = active;
}

void BkSprite::draw() {
  if (destroyed_) return;
  checkEmptyFrame();
  // Returning here leaves `dirty` set, so a sprite faded to alpha 0 is not painted until it
  // becomes visible again.
  if (alpha == 0 || !_frame || _frame->type == BkFrame::EMPTY) return;
  // In tile mode without useFramePixels, calcFrame paints nothing and `dirty` stays set; the frame
  // is then drawn straight from its graphic.
  if (dirty) calcFrame(useFramePixels);
  if (drawOnCameras) drawOnCameras(*this);
}

// ---------------------------------------------------------------- loading

rt::Ref<BkSprite> BkSprite::clone() {
  // The copy shares the frames and takes over the baked rotation, antialiasing, animations and
  // clip rectangle. Position, scale, colour and the other settings keep their defaults.
  auto copy = rt::make<BkSprite>();
  copy->loadGraphicFromSprite(*this);
  return copy;
}

BkSprite& BkSprite::loadGraphicFromSprite(BkSprite& sprite) {
  if (destroyed_) return *this;
  // Must come before the steps below: set_frames destroys the animations, sets bakedRotationAngle
  // to 0 and resizes the hitbox to the frame.
  set_frames(sprite.frames);
  bakedRotationAngle = sprite.bakedRotationAngle;
  if (bakedRotationAngle > 0) {
    // A prerotated sprite can have a hitbox smaller than its frame, so the size is taken from the
    // source and centred again.
    set_width(sprite.width);
    set_height(sprite.height);
    centerOffsets();
  }
  antialiasing = sprite.antialiasing;
  if (animation && sprite.animation) animation->copyFrom(sprite.animation.get());
  // set_frames has already called this hook, but before the animations were copied. This second
  // call lets an override see them.
  graphicLoaded();
  // Both sprites now hold the same rectangle object. Setting the clip also selects the frame
  // again, at the index the copied animations left.
  set_clipRect(sprite.clipRect);
  return *this;
}

BkSprite& BkSprite::loadGraphic(const BkGraphicAsset& asset, bool animated, int32_t frameWidth_,
                                int32_t frameHeight_, bool unique, BkGraphicKey key) {
  if (destroyed_) return *this;
  rt::Ref<BkGraphic> loaded = BkG::bitmap->add(asset, unique, std::move(key));
  // A graphic that cannot be found leaves the sprite with the picture it had.
  if (!loaded) return *this;
  // A width of 0 means "work it out": an animated 96x32 sheet is cut into cells of min(96, 32) =
  // 32, and the height below follows as min(32, 32) = 32. A still picture is shown whole as a
  // single frame.
  if (frameWidth_ == 0) frameWidth_ = animated ? std::min(loaded->width, loaded->height) : loaded->width;
  if (!animated) {
    set_frames(loaded->get_imageFrame());
    return *this;
  }
  if (frameHeight_ == 0) frameHeight_ = std::min(frameWidth_, loaded->height);
  set_frames(BkTileFrames::fromGraphic(loaded, BkPoint::get(frameWidth_, frameHeight_)));
  return *this;
}

BkSprite& BkSprite::loadRotatedGraphic(const BkGraphicAsset& asset, int32_t rotations, int32_t frameIndex,
                                       bool antiAliasing, bool autoBuffer, BkGraphicKey key) {
  if (destroyed_) return *this;
  // Fewer than one rotation has no step between frames; it would end in a
  // division by zero while choosing the frame, after the sprite had changed.
  if (rotations < 1) throw rt::Error("Mod by 0 Error.");
  rt::Ref<BkGraphic> brushGraphic = BkG::bitmap->add(asset, false, std::move(key));
  if (!brushGraphic) return *this;
  rt::Ref<display::BitmapData> brush = brushGraphic->bitmap;
  std::string sheetKey = brushGraphic->key.value_or(std::string());
  // Frames in the strip are squares as tall as the picture: 128x32 holds 128 / 32 = 4 cells, and
  // index 6 wraps to 6 % 4 = 2. A picture narrower than it is tall holds no cell and throws. A
  // negative index uses the whole picture.
  if (frameIndex >= 0) {
    int32_t cell = brush->height();
    int32_t cells = cell > 0 ? brush->width() / cell : 0;
    if (frameIndex >= cells) {
      if (cells == 0) throw rt::Error("Mod by 0 Error.");
      frameIndex %= cells;
    }
    sheetKey += ":" + std::to_string(frameIndex);
    auto single = rt::make<display::BitmapData>(cell, cell, true, 0u);
    // `_flashRect` is only borrowed for the copy; set_frames below sets it back to the size of the
    // new frame.
    _flashRect.setTo(frameIndex * cell, 0, cell, cell);
    single->copyPixels(*brush, _flashRect, _flashPointZero);
    brush = single;
  }
  // The key names the source, the cell, the number of rotations and the buffering, as in
  // "ship:2:16:true", so that a sheet already made is found again instead of being rotated anew.
  sheetKey += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");

  rt::Ref<BkGraphic> sheetGraphic = BkG::bitmap->get(sheetKey);
  if (!sheetGraphic) {
    sheetGraphic = BkGraphic::fromBitmapData(
        BkBitmapDataUtil::generateRotations(*brush, rotations, antiAliasing, autoBuffer), false,
        sheetKey);
  }
  // The cell size has to match the cells in the generated sheet. A 20x10 brush gives 20, and with
  // autoBuffer 20 * 1.5 = 30, which leaves room for corners that swing out.
  int32_t size = std::max(brush->width(), brush->height());
  if (autoBuffer) size = truncated(size * 1.5);
  set_frames(BkTileFrames::fromGraphic(sheetGraphic, BkPoint::get(size, size)));
  if (autoBuffer) {
    // The hitbox stays that of the unrotated brush. For a 20x20 brush in a 30x30 frame,
    // centerOffsets then sets both offsets to (30 - 20) * 0.5 = 5.
    set_width(brush->width());
    set_height(brush->height());
    centerOffsets();
  }
  // Set after set_frames, which resets it to 0. With 16 rotations the step is 22.5 degrees; a
  // value above 0 also tells isSimpleRenderBlit that the turn is already in the picture.
  bakedRotationAngle = 360.0 / rotations;
  if (animation) animation->createPrerotated();
  return *this;
}

BkSprite& BkSprite::loadRotatedFrame(const rt::Ref<BkFrame>& source, int32_t rotations, bool antiAliasing,
                                     bool autoBuffer) {
  if (!source) return *this;
  // The painted frame is cached under its sheet's key plus its name, or its rectangle when it has
  // no name, so that the same frame is painted only once while it stays cached.
  std::string key = (source->parent && source->parent->key ? *source->parent->key : std::string()) + ":" +
                    (source->name ? *source->name : source->frame->toString());
  rt::Ref<BkGraphic> brush = BkG::bitmap->get(key);
  if (!brush) brush = BkGraphic::fromBitmapData(source->paint(), false, key);
  // The painted picture holds just this frame, so -1 asks for all of it.
  return loadRotatedGraphic(brush, rotations, -1, antiAliasing, autoBuffer);
}

BkSprite& BkSprite::makeGraphic(int32_t width_, int32_t height_, uint32_t color_, bool unique, BkGraphicKey key) {
  if (destroyed_) return *this;
  rt::Ref<BkGraphic> made = BkG::bitmap->create(width_, height_, color_, unique, std::move(key));
  set_frames(made->get_imageFrame());
  return *this;
}

rt::Ref<display::BitmapData> BkSprite::get_pixels() const { return graphic ? graphic->bitmap : nullptr; }

const rt::Ref<display::BitmapData>& BkSprite::set_pixels(const rt::Ref<display::BitmapData>& pixels) {
  // A bitmap the cache already knows keeps its graphic, so sprites given the same bitmap share it.
  // An unknown bitmap is added under a fresh key.
  BkGraphicKey key = BkG::bitmap->findKeyForBitmap(pixels);
  if (!key) {
    key = BkG::bitmap->getUniqueKey();
    set_graphic(BkG::bitmap->add(pixels, false, key));
  } else {
    set_graphic(BkG::bitmap->get(key));
  }
  if (graphic) set_frames(graphic->get_imageFrame());
  return pixels;
}

// ---------------------------------------------------------------- frames

const rt::Ref<BkGraphic>& BkSprite::set_graphic(const rt::Ref<BkGraphic>& value) {
  // Setting the same graphic again must not change its use count. Otherwise the new graphic is
  // counted up before the old one is counted down, and local references keep both alive until the
  // member has been replaced.
  if (value != graphic) {
    rt::Ref<BkGraphic> old = graphic;  // lowering its count may drop the cache's reference
    rt::Ref<BkGraphic> next = value;
    if (next) next->set_useCount(next->get_useCount() + 1);
    if (old) old->set_useCount(old->get_useCount() - 1);
    graphic = next;
  }
  return graphic;
}

const rt::Ref<BkFramesCollection>& BkSprite::set_frames(const rt::Ref<BkFramesCollection>& value) {
  rt::Ref<BkFramesCollection> collection = value;  // the caller's reference may be one of ours
  // Animations refer to frames by index in the old collection, so they go before it is replaced.
  // setFrames takes them out beforehand when they are to survive.
  if (animation) animation->destroyAnimations();
  if (collection) {
    set_graphic(collection->parent);
    // Assigned before set_frame, which looks in `frames` for its fallback.
    frames = collection;
    set_frame(collection->frames.empty() ? nullptr : collection->frames[0]);
    numFrames = collection->get_numFrames();
    // Resets the hitbox, origin and frame size to the new frame, so a custom hitbox has to be set
    // again after new frames are given.
    resetHelpers();
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    graphicLoaded();
  } else {
    // Cleared before set_frame(nullptr), which would otherwise fall back to the first frame of the
    // old collection. `numFrames` keeps its value, which is why animationFrameCount checks
    // `frames` first.
    frames = nullptr;
    set_frame(nullptr);
    set_graphic(nullptr);
  }
  return frames;
}

rt::Ref<BkFrame> BkSprite::set_frame(const rt::Ref<BkFrame>& value) {
  frame = value;
  if (frame) {
    frameWidth = truncated(frame->sourceSize->x());
    frameHeight = truncated(frame->sourceSize->y());
    if (_halfSize) _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
    _flashRect.setTo(0, 0, frameWidth, frameHeight);
  } else if (frames && numFrames >= 1 && !frames->frames.empty()) {
    // A null frame means the first one of the collection, which is how callers handle an index
    // that is out of range.
    frame = frames->frames[0];
  } else {
    // Nothing to show: `dirty` and `_frame` stay as they were.
    return nullptr;
  }
  dirty = true;
  // In tile mode this graphic wraps the pixels painted for the previous frame. While it exists
  // updateFramePixels returns early, so it has to go before the new frame can be painted.
  if (BkG::renderTile && _frameGraphic) {
    _frameGraphic->destroy();
    _frameGraphic = nullptr;
    // The graphic wrapped the frame pixels, and destroying it disposed them.
    if (framePixels && framePixels->disposed()) framePixels = nullptr;
  }
  // Clipping is applied to the sprite's own copy, so the frame in the collection, which other
  // sprites may show, stays whole.
  _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
  return frame;
}

BkSprite& BkSprite::setFrames(const rt::Ref<BkFramesCollection>& collection, bool saveAnimations) {
  if (!saveAnimations || !animation) {
    set_frames(collection);
    return *this;
  }
  // What is playing is noted first, because set_frames destroys the animations and returns to
  // frame 0.
  int32_t frameIndex = animation->get_frameIndex();
  std::optional<std::string> name;
  bool reversed = false;
  int32_t curFrame = 0;
  if (const rt::Ref<BkAnimation>& current = animation->get_curAnim()) {
    name = current->name;
    reversed = current->reversed;
    curFrame = current->get_curFrame();
  }
  // Taken out of the controller so that the destroyAnimations in set_frames does not reach them;
  // they are put back once the new frames are in place.
  auto table = animation->takeAnimations();
  set_frames(collection);
  // The new collection may be shorter. An index past its end shows the first frame instead.
  bool inList = frames && frameIndex >= 0 && frameIndex < static_cast<int32_t>(frames->frames.size());
  set_frame(inList ? frames->frames[static_cast<size_t>(frameIndex)] : nullptr);
  animation->putAnimations(std::move(table));
  if (name) animation->play(std::string_view(*name), false, reversed, curFrame);
  return *this;
}

// Resets only the source rectangle used for copying, not the hitbox.
void BkSprite::resetSize() { _flashRect.setTo(0, 0, frameWidth, frameHeight); }

void BkSprite::resetFrameSize() {
  if (frame) {
    frameWidth = truncated(frame->sourceSize->x());
    frameHeight = truncated(frame->sourceSize->y());
  }
  if (_halfSize) _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
  resetSize();
}

// Ignores `scale`; updateHitbox gives the scaled size.
void BkSprite::resetSizeFromFrame() {
  set_width(frameWidth);
  set_height(frameHeight);
}

// Fills `_frame` again from the chosen frame with the current clip, and marks the pixels for
// repainting.
void BkSprite::resetFrame() { set_frame(frame); }

void BkSprite::resetHelpers() {
  resetFrameSize();
  resetSizeFromFrame();
  // `_flashRect2` normally covers the whole graphic. stamp borrows it and sets it back to that
  // size.
  _flashRect2.x = 0;
  _flashRect2.y = 0;
  if (graphic) {
    _flashRect2.width = graphic->width;
    _flashRect2.height = graphic->height;
  }
  centerOrigin();
  // In blit mode the frame is painted into its pixels when they are first
  // used (the draw, a pixel test, a stamp), not here: a screen's create makes
  // many sprites (notes waiting their turn, pop-ups) that are not drawn for a
  // while, and some are given new frames before they ever are.
  if (BkG::renderBlit) dirty = true;
}

// ---------------------------------------------------------------- geometry

void BkSprite::setGraphicSize(int32_t newWidth, int32_t newHeight) {
  // A side of 0 or less keeps the proportions: with a 100x50 frame, (200, 0) gives the scales 2
  // and 0, and the 0 is replaced by 2. Two such sides change nothing. The hitbox is left alone
  // until updateHitbox is called.
  if (newWidth <= 0 && newHeight <= 0) return;
  double scaleX = static_cast<double>(newWidth) / frameWidth;
  double scaleY = static_cast<double>(newHeight) / frameHeight;
  scale->set(scaleX, scaleY);
  if (newWidth <= 0) {
    scale->set_x(scaleY);
  } else if (newHeight <= 0) {
    scale->set_y(scaleX);
  }
}

// Fits the hitbox to the scaled picture. A 100 wide frame at scale 2 gives a width of 200 and an
// offset of -0.5 * (200 - 100) = -50. The absolute value keeps the size positive when a negative
// scale mirrors the sprite.
void BkSprite::updateHitbox() {
  set_width(std::abs(scale->x()) * frameWidth);
  set_height(std::abs(scale->y()) * frameHeight);
  offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
  centerOrigin();
}

void BkSprite::centerOffsets(bool adjustPosition) {
  offset->set_x((frameWidth - width) * 0.5);
  offset->set_y((frameHeight - height) * 0.5);
  // The picture is placed at the position minus the offset, so adding the offset to the position
  // keeps a picture whose offset was 0 where it was.
  if (adjustPosition) {
    set_x(x + offset->x());
    set_y(y + offset->y());
  }
}

void BkSprite::centerOrigin() {
  if (origin) origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

// Uses the unscaled frame size and leaves `offset` out. Without a point to fill, one is taken from
// the pool, and giving it back is up to the caller.
rt::Ref<BkPoint> BkSprite::getGraphicMidpoint(rt::Ref<BkPoint> point) const {
  if (!point) point = BkPoint::get();
  point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
  return point;
}

void BkSprite::setFacingFlip(int32_t direction, bool flipX_, bool flipY_) {
  _facingFlip[direction] = FacingFlip{flipX_, flipY_};
}

int32_t BkSprite::set_facing(int32_t direction) {
  // A direction without an entry changes `facing` but leaves the current mirroring alone.
  auto found = _facingFlip.find(direction);
  if (found != _facingFlip.end()) {
    set_flipX(found->second.x);
    set_flipY(found->second.y);
  }
  return facing = direction;
}

bool BkSprite::set_flipX(bool value) {
  // Mirroring is painted into the frame pixels, so a change requires a repaint.
  if (value != flipX) dirty = true;
  return flipX = value;
}

bool BkSprite::set_flipY(bool value) {
  if (value != flipY) dirty = true;
  return flipY = value;
}

// The frame, the sprite and the running animation each may mirror, and every two cancel out: a
// mirrored frame on a mirrored sprite shows unmirrored, and a mirrored animation on top turns it
// again.
bool BkSprite::checkFlipX() const {
  bool result = (_frame && _frame->flipX) != flipX;
  if (animationMayRun() && animation->get_curAnim()) result = result != animation->get_curAnim()->flipX;
  return result;
}

bool BkSprite::checkFlipY() const {
  bool result = (_frame && _frame->flipY) != flipY;
  if (animationMayRun() && animation->get_curAnim()) result = result != animation->get_curAnim()->flipY;
  return result;
}

const rt::Ref<BkRect>& BkSprite::set_clipRect(const rt::Ref<BkRect>& rect) {
  if (rect) {
    // Rounds the caller's own rectangle in place, to whole pixels.
    rect->x = roundHalfUp(rect->x);
    rect->y = roundHalfUp(rect->y);
    rect->width = roundHalfUp(rect->width);
    rect->height = roundHalfUp(rect->height);
  }
  clipRect = rect;
  // The clip takes effect only when a frame is set, so the current one is set again. Changing a
  // field of the rectangle later needs another assignment to show at once.
  if (frames) {
    int32_t index = animation ? animation->get_frameIndex() : 0;
    bool inList = index >= 0 && index < static_cast<int32_t>(frames->frames.size());
    set_frame(inList ? frames->frames[static_cast<size_t>(index)] : nullptr);
  }
  return clipRect;
}

double BkSprite::set_angle(double value) {
  const bool changed = value != angle;
  angle = value;  // all BkObject::set_angle does
  if (!changed) return value;
  // The sine and cosine are only marked as stale, so several turns before a draw cost a single
  // lookup.
  _angleChanged = true;
  // An update with no elapsed time lets the controller react to the new angle without moving the
  // animation on.
  if (!animationMayRun()) return value;
  return showChangedAngle();
}

[[gnu::noinline]] double BkSprite::showChangedAngle() {
  animation->update(0);
  // The animation may have turned the sprite again.
  return angle;
}

void BkSprite::lookUpTrig() {
  // Cleared first: the lookup's rare miss then ends the function.
  _angleChanged = false;
  trigTable().lookUp(angle, _sinAngle, _cosAngle);
}

// ---------------------------------------------------------------- frame pixels

void BkSprite::checkEmptyFrame() {
  // On a destroyed sprite loadGraphic returns at once and `_frame` stays null, so callers still
  // have to test it.
  if (!_frame) loadGraphic(std::string(BkAssets::DEFAULT_LOGO));
}

void BkSprite::calcFrame(bool runOnCpp) {
  checkEmptyFrame();
  if (BkG::renderBlit || runOnCpp) updateFramePixels();
}

void BkSprite::drawFrame(bool force) {
  // In blit mode clean pixels are kept unless a repaint is forced. In tile mode the frame is
  // always marked dirty, although updateFramePixels still returns the existing pixels while a
  // frame graphic wraps them.
  if (BkG::renderBlit) {
    if (force || dirty) {
      dirty = true;
      calcFrame(false);
    }
  } else {
    dirty = true;
    calcFrame(true);
  }
}

rt::Ref<display::BitmapData> BkSprite::updateFramePixels() {
  if (!_frame || !dirty) return framePixels;
  if (BkG::renderTile && _frameGraphic) {
    dirty = false;
    return framePixels;
  }
  bool mirrorX = checkFlipX();
  bool mirrorY = checkFlipY();
  if (BkG::renderBlit && !mirrorX && !mirrorY && !useColorTransform) {
    if (rt::Ref<display::BitmapData> whole = _frame->wholePicture()) {
      // The copy would hold the picture's pixels as they are: draw from the
      // picture itself. A stage's backdrop is a picture the size of several
      // screens, and painting its copy made the first frame of a song late.
      releaseFramePixels();
      framePixels = std::move(whole);
      // This flag keeps releaseFramePixels from disposing the graphic's bitmap and
      // paintFramePixels from painting into it.
      framePixelsShared_ = true;
      dirty = false;
      return framePixels;
    }
  }
  paintFramePixels(mirrorX, mirrorY);
  // Applied to the freshly painted copy. On pixels that already had the transform it would tint
  // them a second time.
  if (useColorTransform) framePixels->colorTransform(_flashRect, colorTransform);
  // The tile draw works from a graphic, so the painted pixels are wrapped in one and `_frame`
  // becomes a copy of its single frame. set_frame undoes this by filling `_frame` from the
  // collection again.
  if (BkG::renderTile && useFramePixels) {
    _frameGraphic = BkGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
    _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(_frame);
  }
  dirty = false;
  return framePixels;
}

void BkSprite::paintFramePixels(bool mirrorX, bool mirrorY) {
  // A picture shown as it is is never painted over: a new copy is made.
  if (framePixelsShared_) {
    framePixels = nullptr;
    framePixelsShared_ = false;
  }
  // Only a regular, unmirrored frame can be painted directly; all others go through the path that
  // can turn and flip. Both are handed the old bitmap to paint into.
  if (!mirrorX && !mirrorY && _frame->type == BkFrame::REGULAR) {
    framePixels = _frame->paint(framePixels, &_flashPointZero, false, true);
  } else {
    framePixels = _frame->paintRotatedAndFlipped(framePixels, &_flashPointZero, 0, mirrorX, mirrorY, false, true);
  }
}

void BkSprite::releaseFramePixels() {
  // The picture's pixels are its graphic's, not the sprite's to free.
  if (framePixels && !framePixelsShared_) framePixels->dispose();
  framePixels = nullptr;
  framePixelsShared_ = false;
}

const rt::Ref<display::BitmapData>& BkSprite::ownFramePixels() {
  updateFramePixels();
  // Pixels are shared only for a frame without mirroring or colour transform, so a plain copy
  // looks the same. It stays in use until the next repaint.
  if (framePixelsShared_ && _frame) paintFramePixels(false, false);
  return framePixels;
}

bool BkSprite::set_useFramePixels(bool value) {
  // Blit mode draws from the frame pixels, so there the value given is ignored and the setting is
  // always true.
  if (BkG::renderBlit) return useFramePixels = true;
  if (value != useFramePixels) {
    useFramePixels = value;
    // Setting the frame again drops the wrapped graphic and marks the pixels dirty, so switching
    // off returns to the collection's frame and switching on paints anew.
    set_frame(frame);
    if (value) updateFramePixels();
  }
  return value;
}

bool BkSprite::pixelsOverlapPoint(const rt::Ref<BkPoint>& point, uint32_t mask, BkCamera* camera) {
  if (!camera) camera = BkG::camera.get();
  if (!point || !_point) return false;
  getScreenPosition(_point, camera);
  _point->set(_point->x() - offset->x(), _point->y() - offset->y());
  double scrollX = camera && camera->scroll ? camera->scroll->x() : 0;
  double scrollY = camera && camera->scroll ? camera->scroll->y() : 0;
  // Turns the point into frame pixels by taking off the camera scroll and the picture's corner on
  // screen. With scroll 50, a point at 110 and a corner at 50 on screen, the result is 110 - 50 -
  // 50 = 10.
  _flashPoint.setTo(point->x() - scrollX - _point->x(), point->y() - scrollY - _point->y());
  // The point may go back to the pool here, so it must not be read after this.
  point->putWeak();
  if (_flashPoint.x < 0 || _flashPoint.x > frameWidth || _flashPoint.y < 0 || _flashPoint.y > frameHeight) return false;
  rt::Ref<display::BitmapData> pixels = updateFramePixels();
  if (!pixels) return false;
  uint32_t pixel = pixels->getPixel32(truncated(_flashPoint.x), truncated(_flashPoint.y));
  // The pixel's alpha byte is scaled by the sprite's alpha: 200 at alpha 0.5 counts as 100. A mask
  // of 0 accepts fully transparent pixels too.
  return (pixel >> 24) * alpha >= mask;
}

bool BkSprite::isOnScreen(BkCamera* camera) {
  if (!camera) camera = BkG::camera.get();
  return camera && camera->spriteOnScreen(*this);
}

bool BkSprite::isSimpleRender(BkCamera* camera) { return BkG::renderBlit && isSimpleRenderBlit(camera); }

// Expects `_point` to hold the sprite's screen position for this camera already; here it is only
// rounded down when rendering is pixel perfect.
void BkSprite::drawSimple(BkCamera* camera) {
  if (!camera || !_point) return;
  if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x()), std::floor(_point->y()));
  _flashPoint.setTo(_point->x(), _point->y());
  camera->copyPixels(_frame.get(), framePixels.get(), _flashRect, _flashPoint, &colorTransform, blend, antialiasing);
}

void BkSprite::drawComplex(BkCamera* camera) {
  if (camera) camera->drawSpriteComplex(*this);
}

// Tells whether a plain pixel copy is enough: no turn, or one already baked into the frames, scale
// 1, no blend mode and whole-pixel positions. Without a camera the sprite's own setting decides,
// and an unset one counts as false.
bool BkSprite::isSimpleRenderBlit(BkCamera* camera) const {
  return (angle == 0 || bakedRotationAngle > 0) && scale && scale->x() == 1 && scale->y() == 1 && !blend &&
         (camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false));
}

// ---------------------------------------------------------------- colour

double BkSprite::set_alpha(double value) {
  if (value == alpha) return value;
  // Values outside 0 to 1 are clamped, so the result can differ from what was passed in.
  alpha = std::clamp(value, 0.0, 1.0);
  updateColorTransform();
  return alpha;
}

uint32_t BkSprite::set_color(uint32_t value) {
  if (value == color) return value;
  color = value;
  updateColorTransform();
  return color;
}

std::optional<display::BlendMode> BkSprite::set_blend(std::optional<display::BlendMode> value) {
  return blend = value;
}

void BkSprite::updateColorTransform() {
  // Colour 0x804020 gives the multipliers 128 / 255, 64 / 255 and 32 / 255, about 0.50, 0.25 and
  // 0.13. The offsets are not touched here; setColorTransform writes them.
  useColorTransform = alpha != 1 || color != DEFAULT_COLOR;
  if (useColorTransform) {
    colorTransform.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
    colorTransform.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
    colorTransform.blueMultiplier = (color & 0xFF) / 255.0;
    colorTransform.alphaMultiplier = alpha;
  } else {
    colorTransform.redMultiplier = colorTransform.greenMultiplier = colorTransform.blueMultiplier = 1;
    colorTransform.alphaMultiplier = 1;
  }
  dirty = true;
}

void BkSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                 double alphaMultiplier, int32_t redOffset, int32_t greenOffset, int32_t blueOffset,
                                 int32_t alphaOffset) {
  // Keeps `color` and `alpha` in line with the transform. Both setters may rewrite the multipliers
  // from an 8-bit colour, where 0.5 becomes 128 / 255, so the exact values have to be stored after
  // them. A later change of colour or alpha derives the multipliers again and leaves the offsets.
  set_color((channelOf(redMultiplier) << 16) | (channelOf(greenMultiplier) << 8) | channelOf(blueMultiplier));
  set_alpha(alphaMultiplier);
  colorTransform.redMultiplier = redMultiplier;
  colorTransform.greenMultiplier = greenMultiplier;
  colorTransform.blueMultiplier = blueMultiplier;
  colorTransform.alphaMultiplier = alphaMultiplier;
  colorTransform.redOffset = redOffset;
  colorTransform.greenOffset = greenOffset;
  colorTransform.blueOffset = blueOffset;
  colorTransform.alphaOffset = alphaOffset;
  bool rgbOffsets = redOffset != 0 || greenOffset != 0 || blueOffset != 0;
  // Worked out again because the setters know nothing of the offsets: a white, opaque sprite with
  // a red offset still needs the transform.
  useColorTransform = alpha != 1 || color != DEFAULT_COLOR || rgbOffsets;
  dirty = true;
}

std::optional<std::vector<rt::Ref<BkPoint>>> BkSprite::replaceColor(uint32_t from, uint32_t to,
                                                                    bool fetchPositions) {
  std::optional<std::vector<rt::Ref<BkPoint>>> positions;
  // A caller who asked for positions gets an empty list, not an absent one, when there is no
  // bitmap to search.
  if (fetchPositions) positions.emplace();
  rt::Ref<display::BitmapData> bitmap = get_pixels();
  if (!bitmap || bitmap->disposed()) return positions;
  positions = BkBitmapDataUtil::replaceColor(*bitmap, from, to, fetchPositions);
  // The change is made in the graphic's bitmap, which other sprites may share, but only this
  // sprite is marked for repainting.
  if (positions) dirty = true;
  return positions;
}

void BkSprite::stamp(BkSprite& brush, int32_t stampX, int32_t stampY) {
  // Brings the brush's frame pixels up to date before they are read below.
  brush.drawFrame();
  if (!graphic || !brush.graphic) throw rt::Error("Cannot stamp to or from a BkSprite with no graphics.");
  rt::Ref<display::BitmapData> source = brush.framePixels;
  rt::Ref<display::BitmapData> target = graphic->bitmap;
  // Nothing to copy, or nowhere to copy it to once the graphic was destroyed.
  if (!source || source->disposed() || !target || target->disposed()) return;
  // The frame's corner within the graphic is added, so the stamp position counts from the frame
  // shown and not from the corner of the whole sheet.
  double regionX = frame && frame->frame ? frame->frame->x : 0;
  double regionY = frame && frame->frame ? frame->frame->y : 0;
  if (isSimpleRenderBlit()) {
    _flashPoint.setTo(stampX + regionX, stampY + regionY);
    _flashRect2.width = source->width();
    _flashRect2.height = source->height();
    target->copyPixels(*source, _flashRect2, _flashPoint, nullptr, std::nullopt, true);
    // Back to the size of the whole graphic, as resetHelpers leaves it.
    _flashRect2.width = target->width();
    _flashRect2.height = target->height();
  } else {
    _matrix.identity();
    // Scaling and turning work around (0, 0), so the brush's origin is moved there first and moved
    // back at the end. With origin 10, scale 2 and stampX 50, the left edge goes 0, -10, -20, 40,
    // while the origin itself lands on 60.
    _matrix.translate(-brush.origin->x(), -brush.origin->y());
    _matrix.scale(brush.scale->x(), brush.scale->y());
    if (brush.angle != 0) _matrix.rotate(brush.angle * PI / 180);
    _matrix.translate(stampX + regionX + brush.origin->x(), stampY + regionY + brush.origin->y());
    target->draw(*source, _matrix, std::nullopt, brush.blend, std::nullopt, brush.antialiasing);
  }
  // The frame pixels may be a copy made before the stamp, so they are painted again from the
  // changed graphic.
  if (BkG::renderBlit) {
    dirty = true;
    calcFrame();
  }
}

// ---------------------------------------------------------------- animation target

bool BkSprite::hasAnimationFrames() const { return frames != nullptr; }

int32_t BkSprite::animationFrameCount() const { return frames ? numFrames : 0; }

// The pointer leads into the frame itself, so it is valid only while that frame lives and keeps
// its name. Null stands for a bad index or a nameless frame.
const std::string* BkSprite::animationFrameName(int32_t index) const {
  if (!frames || index < 0 || index >= static_cast<int32_t>(frames->frames.size())) return nullptr;
  const rt::Ref<BkFrame>& f = frames->frames[static_cast<size_t>(index)];
  return f && f->name ? &*f->name : nullptr;
}

int32_t BkSprite::animationFrameIndexOf(std::string_view name) const {
  if (!frames) return -1;
  return frames->getFrameIndex(frames->getByName(std::string(name)));
}

void BkSprite::showAnimationFrame(int32_t index) {
  bool inList = frames && index >= 0 && index < static_cast<int32_t>(frames->frames.size());
  set_frame(inList ? frames->frames[static_cast<size_t>(index)] : nullptr);
}

const std::string* BkSprite::shownAnimationFrameName() const {
  return frame && frame->name ? &*frame->name : nullptr;
}

// ---------------------------------------------------------------- reflection

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
// Like the helpers below it, returns the fallback for a missing argument or one of the wrong type
// instead of throwing.
double number(rt::Args a, size_t i, double fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toFloat() : fallback;
}
int32_t integer(rt::Args a, size_t i, int32_t fallback = 0) {
  return i < a.size() && a[i].isNumber() ? a[i].toInt() : fallback;
}
bool flag(rt::Args a, size_t i, bool fallback = false) {
  return i < a.size() && a[i].isBool() ? a[i].asBool() : fallback;
}
BkGraphicKey keyArg(rt::Args a, size_t i) {
  return i < a.size() && a[i].isString() ? BkGraphicKey(rt::fromDynamic<std::string>(a[i])) : std::nullopt;
}
// A graphic source given by name: an asset id, a cached graphic or a bitmap.
BkGraphicAsset assetArg(rt::Args a, size_t i) {
  if (i >= a.size() || a[i].isNull()) return {};
  if (a[i].isString()) return rt::fromDynamic<std::string>(a[i]);
  if (auto g = rt::dynamicCast<BkGraphic>(a[i].asInstance())) return g;
  if (auto b = rt::dynamicCast<display::BitmapData>(a[i].asInstance())) return b;
  return {};
}

}  // namespace

namespace {

// The blend mode by name, as the reflection layer names the display modes.
rt::Dynamic blendOf(rt::Object& o) { return reflection_args::blendModeName(static_cast<BkSprite&>(o).blend); }

void setBlendOf(rt::Object& o, const rt::Dynamic& value) {
  static_cast<BkSprite&>(o).set_blend(reflection_args::blendModeValue(value));
}

// The mirroring per direction as a record: direction -> {x, y}; a write
// replaces every entry.
rt::Dynamic facingFlipsOf(rt::Object& o) {
  auto record = rt::make<rt::AnonObject>();
  static_cast<BkSprite&>(o).eachFacingFlip([&](int32_t direction, bool x, bool y) {
    auto flip = rt::make<rt::AnonObject>();
    flip->set("x", rt::Dynamic(x));
    flip->set("y", rt::Dynamic(y));
    record->set(std::to_string(direction), rt::Dynamic(flip));
  });
  return rt::Dynamic(record);
}
void setFacingFlipsOf(rt::Object& o, const rt::Dynamic& value) {
  auto& sprite = static_cast<BkSprite&>(o);
  // Cleared before the value is looked at, so writing null or anything else that is not an object
  // empties the table.
  sprite.clearFacingFlips();
  if (!value.isObject()) return;
  for (const auto& [direction, flip] : value.asObject()->fields()) {
    const bool x = rt::Reflect::getProperty(flip, "x").isBool() && rt::Reflect::getProperty(flip, "x").asBool();
    const bool y = rt::Reflect::getProperty(flip, "y").isBool() && rt::Reflect::getProperty(flip, "y").asBool();
    // Reverses the std::to_string used when reading. A name that is not a number gives direction
    // 0.
    sprite.setFacingFlip(std::atoi(direction.c_str()), x, y);
  }
}

rt::Dynamic pixelsOf(rt::Object& o) { return rt::Dynamic(static_cast<BkSprite&>(o).get_pixels()); }
void setPixelsOf(rt::Object& o, const rt::Dynamic& value) {
  static_cast<BkSprite&>(o).set_pixels(rt::fromDynamic<rt::Ref<display::BitmapData>>(value));
}

}  // namespace

void BkSprite::registerClass() {
  // A repeated call does nothing, and the base class is registered first because the builder below
  // names it as the parent.
  if (rt::ClassRegistry::instance().classOf<BkSprite>() != nullptr) return;
  BkObject::registerClass();
  using S = BkSprite;
  // Entries made with `property` write through the sprite's setters, so flags such as `dirty`
  // follow. Those made with `field` name the member alone: writing frameWidth by name changes that
  // number and nothing derived from it.
  rt::ClassBuilder<S, BkObject>("brindlekit.BkSprite")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<S>(number(a, 0), number(a, 1), assetArg(a, 2));
      })
      .property<&S::alpha, &S::set_alpha>("alpha")
      .property<&S::color, &S::set_color>("color")
      .property<&S::flipX, &S::set_flipX>("flipX")
      .property<&S::flipY, &S::set_flipY>("flipY")
      .property<&S::facing, &S::set_facing>("facing")
      .property<&S::antialiasing, &S::set_antialiasing>("antialiasing")
      .property<&S::useFramePixels, &S::set_useFramePixels>("useFramePixels")
      .property<&S::clipRect, &S::set_clipRect>("clipRect")
      .property<&S::frame, &S::set_frame>("frame")
      .property<&S::frames, &S::set_frames>("frames")
      .property<&S::graphic, &S::set_graphic>("graphic")
      .field<&S::animation>("animation")
      .field<&S::shader>("shader")
      .accessor("pixels", &pixelsOf, &setPixelsOf)
      .accessor("blend", &blendOf, &setBlendOf)
      .field<&S::frameWidth>("frameWidth")
      .field<&S::frameHeight>("frameHeight")
      .field<&S::numFrames>("numFrames")
      .field<&S::bakedRotationAngle>("bakedRotationAngle")
      .field<&S::dirty>("dirty")
      .field<&S::useColorTransform>("useColorTransform")
      .accessor("colorTransform", &reflection_args::readDisplayValue<&S::colorTransform>,
                &reflection_args::writeDisplayValue<&S::colorTransform>)
      .field<&S::origin>("origin")
      // What the draw paths use, kept in step by the sprite: framePixels is
      // sized to the frame and the frame's graphic carries a use count, so
      // both are read-only by name.
      .accessor("framePixels",
                [](rt::Object& o) {
                  S& sprite = static_cast<S&>(o);
                  // A script may write into what it reads here: it gets the
                  // sprite's own copy, never the picture the draw shares.
                  if (BkG::renderBlit) sprite.ownFramePixels();
                  // Outside blit mode this is whatever was last painted, which is null for a
                  // sprite that has had no frame pixels yet.
                  return rt::Dynamic(sprite.framePixels);
                })
      .accessor("_frameGraphic", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o)._frameGraphic); })
      .field<&S::_frame>("_frame")
      .field<&S::_halfSize>("_halfSize")
      .field<&S::_sinAngle>("_sinAngle")
      .field<&S::_cosAngle>("_cosAngle")
      .field<&S::_angleChanged>("_angleChanged")
      .accessor("_facingFlip", &facingFlipsOf, &setFacingFlipsOf)
      .accessor("_matrix", &reflection_args::readDisplayValue<&S::_matrix>,
                &reflection_args::writeDisplayValue<&S::_matrix>)
      .accessor("_flashPoint", &reflection_args::readDisplayValue<&S::_flashPoint>,
                &reflection_args::writeDisplayValue<&S::_flashPoint>)
      .accessor("_flashRect", &reflection_args::readDisplayValue<&S::_flashRect>,
                &reflection_args::writeDisplayValue<&S::_flashRect>)
      .accessor("_flashRect2", &reflection_args::readDisplayValue<&S::_flashRect2>,
                &reflection_args::writeDisplayValue<&S::_flashRect2>)
      .accessor("_flashPointZero", &reflection_args::readDisplayValue<&S::_flashPointZero>,
                &reflection_args::writeDisplayValue<&S::_flashPointZero>)
      .method("graphicLoaded", [](S& s, rt::Args) { s.graphicLoaded(); return none(); })
      .method("setFrames", [](S& s, rt::Args a) {
        s.setFrames(rt::fromDynamic<rt::Ref<BkFramesCollection>>(a.empty() ? none() : a[0]), flag(a, 1, true));
        return rt::Dynamic(rt::refOf(&s));
      })
      .method("resetHelpers", [](S& s, rt::Args) { s.resetHelpers(); return none(); })
      .method("resetSize", [](S& s, rt::Args) { s.resetSize(); return none(); })
      .method("resetFrameSize", [](S& s, rt::Args) { s.resetFrameSize(); return none(); })
      .method("resetSizeFromFrame", [](S& s, rt::Args) { s.resetSizeFromFrame(); return none(); })
      .method("resetFrame", [](S& s, rt::Args) { s.resetFrame(); return none(); })
      .method("checkFlipX", [](S& s, rt::Args) { return rt::Dynamic(s.checkFlipX()); })
      .method("checkFlipY", [](S& s, rt::Args) { return rt::Dynamic(s.checkFlipY()); })
      .method("updateAnimation", [](S& s, rt::Args a) { s.updateAnimation(number(a, 0)); return none(); })
      .method("updateColorTransform", [](S& s, rt::Args) { s.updateColorTransform(); return none(); })
      .field<&S::offset>("offset")
      .field<&S::scale>("scale")
      .method("loadGraphic",
              [](S& s, rt::Args a) {
                s.loadGraphic(assetArg(a, 0), flag(a, 1), integer(a, 2), integer(a, 3), flag(a, 4), keyArg(a, 5));
                return rt::Dynamic(rt::refOf(&s));
              })
      .method("makeGraphic",
              [](S& s, rt::Args a) {
                // The cast keeps the bits, so a script's -1 becomes 0xFFFFFFFF, the opaque white
                // that also stands in for a missing colour.
                uint32_t colour = a.size() > 2 && a[2].isNumber() ? static_cast<uint32_t>(a[2].toInt()) : 0xFFFFFFFF;
                s.makeGraphic(integer(a, 0), integer(a, 1), colour, flag(a, 3), keyArg(a, 4));
                return rt::Dynamic(rt::refOf(&s));
              })
      .method("loadRotatedGraphic",
              [](S& s, rt::Args a) {
                // Left out, the rotations default to 16 and the frame index to -1, the whole
                // picture.
                s.loadRotatedGraphic(assetArg(a, 0), integer(a, 1, 16), integer(a, 2, -1), flag(a, 3), flag(a, 4),
                                     keyArg(a, 5));
                return rt::Dynamic(rt::refOf(&s));
              })
      .method("setGraphicSize",
              [](S& s, rt::Args a) {
                s.setGraphicSize(integer(a, 0), integer(a, 1));
                return none();
              })
      .method("updateHitbox", [](S& s, rt::Args) { s.updateHitbox(); return none(); })
      .method<&S::updateFramePixels>("updateFramePixels")
      .method("replaceColor", [](S& s, rt::Args a) {
        auto at = [&a](size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
        auto positions = s.replaceColor(rt::fromDynamic<uint32_t>(at(0)), rt::fromDynamic<uint32_t>(at(1)),
                                        rt::fromDynamic<bool>(at(2)));
        return positions ? rt::toDynamic(*positions) : rt::Dynamic();
      })
      .method("centerOffsets", [](S& s, rt::Args a) { s.centerOffsets(flag(a, 0)); return none(); })
      .method("centerOrigin", [](S& s, rt::Args) { s.centerOrigin(); return none(); })
      .method("setFacingFlip",
              [](S& s, rt::Args a) {
                s.setFacingFlip(integer(a, 0), flag(a, 1), flag(a, 2));
                return none();
              })
      .method("setColorTransform",
              [](S& s, rt::Args a) {
                // Missing multipliers count as 1 and missing offsets as 0, so a call without
                // arguments removes the tint.
                s.setColorTransform(number(a, 0, 1), number(a, 1, 1), number(a, 2, 1), number(a, 3, 1), integer(a, 4),
                                    integer(a, 5), integer(a, 6), integer(a, 7));
                return none();
              })
      .method("getGraphicMidpoint", [](S& s, rt::Args) { return rt::Dynamic(s.getGraphicMidpoint()); })
      .method("clone", [](S& s, rt::Args) { return rt::Dynamic(s.clone()); })
      .method("stamp",
              [](S& s, rt::Args a) {
                // An argument that is not a sprite raises the same error as a brush without a
                // graphic.
                auto brush = a.empty() ? nullptr : rt::dynamicCast<BkSprite>(a[0].asInstance());
                if (!brush) throw rt::Error("Cannot stamp to or from a BkSprite with no graphics.");
                s.stamp(*brush, integer(a, 1), integer(a, 2));
                return none();
              });
}

}  // namespace brindlekit

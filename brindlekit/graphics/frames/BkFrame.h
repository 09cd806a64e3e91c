#pragma once
// One drawable picture inside a cached graphic: the rectangle of the bitmap
// that holds it (possibly stored turned by a quarter turn), its mirroring, and
// where the possibly trimmed rectangle sits in the untrimmed picture.
//
// A frame caches two matrices when it joins a collection: the blit matrix
// (bitmap pixels -> untrimmed picture) and the tile matrix (stored rectangle ->
// untrimmed picture), so drawing never recomputes them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/util/IBkDestroyable.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkGraphic;
class BkPoint;
class BkRect;

// Aligned to a cache line, so that the fields a draw reads (declared first)
// take two lines and no more: every drawn sprite reads its frame copy.
class alignas(64) BkFrame : public rt::Object, public IBkDestroyable {
 public:
  static constexpr int32_t REGULAR = 0;
  static constexpr int32_t EMPTY = 2;
  using MatrixValues = std::array<double, 6>;

  explicit BkFrame(rt::Ref<BkGraphic> parent = nullptr, int32_t angle = 0, bool flipX = false, bool flipY = false);
  ~BkFrame() override;
  // A cell of the frame store (exactly a BkFrame; any other size from the
  // global heap, line-aligned).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  // Recomputes uv from the parent's size, then stores the rectangle.
  const rt::Ref<BkRect>& set_frame(const rt::Ref<BkRect>& value);

  void cacheFrameMatrix();
  display::Matrix& prepareBlitMatrix(display::Matrix& matrix, bool blit = true) const;
  display::Matrix& fillBlitMatrix(display::Matrix& matrix) const;
  display::Matrix& rotateAndFlip(display::Matrix& matrix, int32_t rotation = 0, bool flipX = false,
                                 bool flipY = false) const;
  display::Matrix& prepareMatrix(display::Matrix& matrix, int32_t rotation = 0, bool flipX = false,
                                 bool flipY = false) const;
  display::Matrix& prepareTransformedBlitMatrix(display::Matrix& matrix, int32_t rotation = 0, bool flipX = false,
                                                bool flipY = false) const;

  rt::Ref<display::BitmapData> checkInputBitmap(rt::Ref<display::BitmapData> bitmap = nullptr,
                                                const display::Point* point = nullptr, int32_t rotation = 0,
                                                bool merge = false, bool disposeIfDifferent = false);
  rt::Ref<display::BitmapData> paint(rt::Ref<display::BitmapData> bitmap = nullptr,
                                     const display::Point* point = nullptr, bool merge = false,
                                     bool disposeIfDifferent = false);
  rt::Ref<display::BitmapData> paintRotatedAndFlipped(rt::Ref<display::BitmapData> bitmap = nullptr,
                                                      const display::Point* point = nullptr, int32_t rotation = 0,
                                                      bool flipX = false, bool flipY = false, bool merge = false,
                                                      bool disposeIfDifferent = false);
  const display::Rectangle& getDrawFrameRect(const display::Matrix& matrix);
  // The graphic's bitmap when the frame is all of it as it stands (upright,
  // untrimmed, unmirrored, the whole bitmap): what `paint` would copy pixel
  // for pixel. Null otherwise, or once the graphic is gone.
  rt::Ref<display::BitmapData> wholePicture() const;

  rt::Ref<BkFrame> subFrameTo(const rt::Ref<BkRect>& rect, rt::Ref<BkFrame> target = nullptr);
  rt::Ref<BkFrame> clipTo(const rt::Ref<BkRect>& rect, rt::Ref<BkFrame> target = nullptr);
  rt::Ref<BkFrame> setBorderTo(const rt::Ref<BkPoint>& border, rt::Ref<BkFrame> target = nullptr);
  rt::Ref<BkFrame> copyTo(rt::Ref<BkFrame> target = nullptr);

  void destroy() override;
  std::string toString() const;

  // Orders frames by the number in their names, stably.
  static void sort(std::vector<rt::Ref<BkFrame>>& frames, int32_t prefixLength, int32_t postfixLength);
  static int32_t sortByName(const rt::Ref<BkFrame>& frame1, const rt::Ref<BkFrame>& frame2, int32_t prefixLength,
                            int32_t postfixLength);
  // The integer a name part begins with, read the way the runtime's parseInt
  // reads it ("0x" hexadecimal, else optional spaces, a sign and digits); 0
  // when it begins with no digit.
  static int32_t leadingInteger(const std::string& text);

  // What a sprite's draw reads of its frame copy comes first, in the
  // object's first two cache lines (see the class's alignment): the
  // rectangle and graphic, the kind, the stored quarter turn and mirroring,
  // the placement matrix and what placing reads without one. Scratch values
  // and what only cutting and painting use follow.
  rt::Ref<BkRect> frame;
  rt::Ref<BkGraphic> parent;
  int32_t type = REGULAR;
  int32_t angle = 0;
  bool flipX = false;
  bool flipY = false;
  std::optional<MatrixValues> tileMatrix;
  rt::Ref<BkPoint> sourceSize;
  rt::Ref<BkPoint> offset;
  MatrixValues blitMatrix{};
  rt::Ref<BkRect> uv;
  std::optional<std::string> name;
  display::Point point1;
  display::Point point2;
  display::Rectangle rect;
  display::Matrix matrix;

 private:
  // Shared steps of subFrameTo and clipTo, after the target's size and name are set.
  rt::Ref<BkFrame> cutTo(const rt::Ref<BkRect>& rect, const rt::Ref<BkFrame>& target, double dx, double dy,
                         bool keepRectOrigin);
  rt::Ref<BkFrame> prepareTarget(rt::Ref<BkFrame> target);
  // Gives `target` this frame's name, in storage it keeps (see the .cpp).
  void copyNameTo(BkFrame& target) const;
  // The bounds of the frame rectangle's corners under `matrix`, written to `rect`.
  void clipRectOfCorners(const display::Matrix& m);
};

}  // namespace brindlekit

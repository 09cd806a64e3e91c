#pragma once
// Bitmaps whose GPU copy is wanted before the frame that first draws them. The
// GL renderer uploads from the oldest ones, a band's worth of texels in all,
// after each frame it renders, so the pictures a coming screen needs go up
// while the screen before it still shows, instead of all in the coming
// screen's first frame. Main thread
// only. Without a GL renderer nothing takes them; whoever added a bitmap
// removes it when it lets the bitmap go.
#include <cstddef>

#include "runtime/Object.h"

namespace display {

class BitmapData;

class TextureUploads {
 public:
  TextureUploads() = delete;

  static void add(const rt::Ref<BitmapData>& bitmap);
  static void remove(const BitmapData* bitmap);
  // The oldest bitmap waiting, taken out; null when none is.
  static rt::Ref<BitmapData> takeNext();
  // Puts a bitmap taken and not yet fully uploaded back in front.
  static void putBack(const rt::Ref<BitmapData>& bitmap);
  static std::size_t size();
  static void clear();
  // The frame being made sets a screen up: its own first draw is its share
  // of work, so the renderer sends nothing ahead after it; the next frame
  // goes on from the oldest waiting.
  static void skipThisFrame();
  // Whether the frame just drawn skips its uploads ahead; asking ends the
  // skip (the renderer asks once a frame).
  static bool takeSkip();
};

}  // namespace display

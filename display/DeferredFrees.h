#pragma once
// The storage of bitmaps disposed while a screen changes: their pixels and
// their GPU copies. Freeing a large picture (its pages and its texture in the
// driver) costs milliseconds, and the frame that changes screens also holds
// the new screen's set-up and first draw. While a Collecting scope lives, a
// disposed bitmap reads as empty at once, as always, but hands its storage
// here; nothing can reach that storage any more. It is freed from the frame
// after the one the scope ended in, a piece a frame (smaller pieces together,
// up to BYTES_PER_FRAME), so no one frame pays for a whole screen's pictures.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace display {

class TextureHandle;

class DeferredFrees {
 public:
  DeferredFrees() = delete;

  // A frame frees pieces until this many bytes are gone (at least one piece).
  static constexpr std::size_t BYTES_PER_FRAME = std::size_t{4} << 20;
  // Pixels smaller than this are freed at once, GPU copy and all: they come
  // from the heap, which the new screen's set-up reuses, and cost little to
  // free. Larger ones have mappings of their own (host/FreedHeap).
  static constexpr std::size_t SMALLEST_HELD = std::size_t{256} << 10;

  // While one exists, disposed bitmaps hand their storage over. Nests.
  class Collecting {
   public:
    Collecting();
    ~Collecting();
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;
  };

  static bool collecting();
  // Takes a disposed bitmap's storage (BitmapData::dispose while collecting).
  static void add(std::vector<uint32_t> pixels, std::vector<uint32_t> scratch, std::unique_ptr<TextureHandle> texture);
  // Once a frame: frees the oldest pieces, none in the frame a collection
  // ended in.
  static void freeSome();
  static std::size_t count();
  // The pixel bytes held (a GPU copy counts as its pixels' size again).
  static std::size_t bytes();
  // Frees everything held at once (the engine shutting down).
  static void clear();
};

}  // namespace display

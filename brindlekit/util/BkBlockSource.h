#pragma once
// Where the engine's cell stores get their blocks: cut one after the other
// from 2 MiB regions that the kernel is asked to back with huge pages.
//
// A frame walks every sprite and the points and rectangles it owns, a few
// megabytes spread over a thousand small pages with 2,000 sprites; between
// two frames the renderer and the rest of the machine push those pages out
// of the address-translation caches, and each frame paid a page walk for
// most of them again. In huge pages the same memory takes a handful of
// entries. Where the kernel gives no huge pages the regions are plain
// memory, as the blocks were before. With the sprites and frame copies in
// such stores too, the engine's part of a sprite-scene frame took 14% less
// time at 2,000 sprites of 8 px and 25% less at 64 px (BM_SpritePathEngine,
// Release, medians of 3 runs interleaved with the build before, loaded
// machine).
//
// Blocks are never handed back (the stores that take them live as long as
// the program), and the regions stay reachable from a list, so they are no
// leak. Safe to call from any thread.
#include <cstddef>

namespace brindlekit {

class BkBlockSource {
 public:
  static constexpr std::size_t kRegionBytes = std::size_t{2} << 20;
  static constexpr std::size_t kBlockAlignment = 64;

  // An uninitialised block of `bytes` bytes, aligned to kBlockAlignment,
  // never freed. A block larger than a region is refused (std::bad_alloc).
  static void* take(std::size_t bytes);
};

}  // namespace brindlekit

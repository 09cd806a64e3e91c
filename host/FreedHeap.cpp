#include "host/FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

// A GL driver that draws on the CPU allocates and frees blocks of tens of
// kilobytes for every draw call and every frame's binning. With the C
// library's default policy the freed top of the heap often goes back to the
// system at once and is faulted in again in the next frame. Freed memory up
// to 32 MB stays in the heap for reuse instead. Without this the sprite
// scene's render took 23-43% longer and its main-thread time per frame
// 16-25% more at 10,000 sprites (Release, medians of 3).
// Blocks from 256 KB up keep their own mappings, so pictures, textures and
// sound data go back to the system when freed. In the heap they left holes
// the next song's pictures did not fit: resident memory in free play grew
// 2-3 MB with every song played and never levelled off. Frames ask for no
// block that large: 47 in a drawn song of 2,000 frames, its set-up included.
// Every thread allocates from the one heap. A thread with a heap of its own
// (the picture decoders' above all) kept that heap's top, where a decode's
// freed blocks gather, for good under the 32 MB rule, and no call gives such
// a top back: the two decoders held 1.5-3.8 MB each in free play, more with
// each new stage's pictures. Threads other than the main one allocate
// mostly while a screen loads (the decoders), so they hardly wait for one
// another: play's and the sprite scene's frame times did not change.
void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
  static const bool applied = [] {
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_ARENA_MAX, 1);
    return true;
  }();
  (void)applied;
#endif
}

// The 32 MB kept for frames would otherwise hold, in free play, the pages a
// song's loading and play had freed: freed blocks lie between blocks that
// stay, so the heap's resident part grew with every song (4.6 MB over 18
// songs, 1.3 MB of it in use). The hand-back takes under a millisecond;
// faulting the pages in again costs the next screen's loading and its first
// frames, once.
void giveFreedHeapBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace host

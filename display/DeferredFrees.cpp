/*
 * Queues the storage handed to add and releases it from the front, a part at each call of
 * freeSome. One shared state holds the pieces and a running byte total that must change with them.
 * The scope count is kept per thread, but the queue has no lock.
 */
#include "display/DeferredFrees.h"

#include <deque>
#include <utility>

#include "display/TextureHandle.h"

namespace display {

namespace {

struct Piece {
  std::vector<uint32_t> pixels, scratch;
  std::unique_ptr<TextureHandle> texture;
  std::size_t bytes() const {
    const std::size_t own = (pixels.capacity() + scratch.capacity()) * sizeof(uint32_t);
    return texture ? own + pixels.capacity() * sizeof(uint32_t) : own;
  }
};

struct Held {
  std::deque<Piece> pieces;
  std::size_t bytes = 0;
  bool skipNextFrame = false;  // the frame a collection ended in frees none
};

Held& held() {
  static Held state;
  return state;
}

// Scopes open on this thread: only the thread that changes screens (the
// main one) hands storage over; a bitmap another thread lets go is freed there.
thread_local int collectingDepth = 0;

}  // namespace

DeferredFrees::Collecting::Collecting() { ++collectingDepth; }

DeferredFrees::Collecting::~Collecting() {
  --collectingDepth;
  held().skipNextFrame = true;
}

bool DeferredFrees::collecting() { return collectingDepth > 0; }

void DeferredFrees::add(std::vector<uint32_t> pixels, std::vector<uint32_t> scratch,
                        std::unique_ptr<TextureHandle> texture) {
  Piece piece{std::move(pixels), std::move(scratch), std::move(texture)};
  const std::size_t pixelBytes = (piece.pixels.capacity() + piece.scratch.capacity()) * sizeof(uint32_t);
  if (pixelBytes < SMALLEST_HELD) return;  // freed here
  // Counted before the move below, which empties piece.
  held().bytes += piece.bytes();
  held().pieces.push_back(std::move(piece));
}

void DeferredFrees::freeSome() {
  Held& state = held();
  // Reading the flag also clears it, so a scope's end holds back one call only.
  if (std::exchange(state.skipNextFrame, false)) return;
  std::size_t freed = 0;
  // The first piece goes whatever its size, later ones only if they fit: of pieces of 3, 2 and 1
  // MiB, one call frees the 3, the next the 2 and the 1.
  while (!state.pieces.empty() && (freed == 0 || freed + state.pieces.front().bytes() <= BYTES_PER_FRAME)) {
    const std::size_t bytes = state.pieces.front().bytes();
    state.pieces.pop_front();
    state.bytes -= bytes;
    freed += bytes == 0 ? 1 : bytes;
  }
}

std::size_t DeferredFrees::count() { return held().pieces.size(); }

std::size_t DeferredFrees::bytes() { return held().bytes; }

void DeferredFrees::clear() {
  Held& state = held();
  state.pieces.clear();
  state.bytes = 0;
  state.skipNextFrame = false;
}

}  // namespace display

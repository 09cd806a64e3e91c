/*
 * Keeps a process-wide queue of bitmaps waiting for upload, taken oldest first, and a one-shot
 * flag for skipping a frame.
 */
#include "display/TextureUploads.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "display/BitmapData.h"

namespace display {

namespace {

std::deque<rt::Ref<BitmapData>>& waiting() {
  static std::deque<rt::Ref<BitmapData>> bitmaps;
  return bitmaps;
}

bool& skipping() {
  static bool skip = false;
  return skip;
}

}  // namespace

void TextureUploads::add(const rt::Ref<BitmapData>& bitmap) {
  // A null is ignored, and a bitmap already waiting keeps its place instead of queueing twice.
  if (bitmap && std::find(waiting().begin(), waiting().end(), bitmap) == waiting().end()) waiting().push_back(bitmap);
}

void TextureUploads::remove(const BitmapData* bitmap) {
  std::erase_if(waiting(), [&](const rt::Ref<BitmapData>& entry) { return entry.get() == bitmap; });
}

rt::Ref<BitmapData> TextureUploads::takeNext() {
  if (waiting().empty()) return nullptr;
  rt::Ref<BitmapData> next = std::move(waiting().front());
  waiting().pop_front();
  return next;
}

// Goes to the front, so this bitmap is the next one taken; unlike add, no search for a duplicate
// is made.
void TextureUploads::putBack(const rt::Ref<BitmapData>& bitmap) {
  if (bitmap) waiting().push_front(bitmap);
}

std::size_t TextureUploads::size() { return waiting().size(); }

void TextureUploads::clear() {
  waiting().clear();
  skipping() = false;
}

void TextureUploads::skipThisFrame() { skipping() = true; }

// Reading also clears the flag, so repeated requests before one read cause a single skip.
bool TextureUploads::takeSkip() { return std::exchange(skipping(), false); }

}  // namespace display

#include "brindlekit/system/BkPreparedImages.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "display/TextureUploads.h"
#include "host/Assets.h"
#include "host/ImagePreparer.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// One prepared id: decoding (no bitmap, no failure yet), ready, or failed.
struct Entry {
  rt::Ref<display::BitmapData> bitmap;
  std::optional<std::string> failure;
  int switchesSeen = 0;
};

struct Prepared {
  std::unique_ptr<host::ImagePreparer> decoder;
  std::map<std::string, Entry> entries;
  std::vector<rt::Ref<BkGraphic>> kept;  // persistent only until the coming state is created
  // Bitmaps nobody took, let go at a switch and freed one a frame from the
  // frame after it: freeing them (their pages, their textures) in the
  // switch's frame, which holds the new state's set-up, cost it up to 2.5 ms.
  std::deque<rt::Ref<display::BitmapData>> leaving;
  bool leavingHeld = false;  // the switch's own frame frees none
  int changeToken = 0;
};

Prepared& prepared() {
  static Prepared state;
  return state;
}

// The same bitmap BkAssets::bitmapFromImage makes of the decoded picture.
rt::Ref<display::BitmapData> bitmapOf(host::ArgbPixels pixels) {
  auto bitmap = rt::make<display::BitmapData>(0, 0, true, 0u);
  bitmap->adoptPixels(pixels.width, pixels.height, std::move(pixels.argb));
  return bitmap;
}

void letGo(Entry& entry) {
  if (entry.bitmap) display::TextureUploads::remove(entry.bitmap.get());
}

// Moves the decoder's result for `id` into its entry.
void receive(const std::string& id, Entry& entry) {
  try {
    std::optional<host::ArgbPixels> pixels = prepared().decoder->take(id);
    if (pixels) entry.bitmap = bitmapOf(std::move(*pixels));
    if (!pixels) entry.failure = "the prepared picture went missing";
  } catch (const std::exception& error) {
    entry.failure = error.what();
  }
}

}  // namespace

void BkPreparedImages::prepare(const std::vector<std::string>& ids) {
  if (BkAssets::bitmapLoader) return;
  Prepared& state = prepared();
  if (!state.decoder) state.decoder = std::make_unique<host::ImagePreparer>(THREADS);
  // Files replaced under a library make what was decoded from them stale.
  if (!state.changeToken) state.changeToken = host::Assets::addChangeListener([] { clear(); });
  for (const std::string& id : ids) {
    if (state.entries.count(id)) continue;
    state.decoder->prepare(id);
    if (state.decoder->isPrepared(id)) state.entries[id] = Entry{};
  }
}

void BkPreparedImages::update() {
  Prepared& state = prepared();
  if (state.leavingHeld) {
    state.leavingHeld = false;
  } else if (!state.leaving.empty()) {
    state.leaving.pop_front();
  }
  if (!state.decoder) return;
  for (const std::string& id : state.decoder->finishedIds()) {
    auto entry = state.entries.find(id);
    if (entry == state.entries.end()) continue;
    receive(id, entry->second);
    if (entry->second.bitmap && BkG::renderTile) display::TextureUploads::add(entry->second.bitmap);
  }
}

rt::Ref<display::BitmapData> BkPreparedImages::take(const std::string& id) {
  Prepared& state = prepared();
  auto found = state.entries.find(id);
  if (found == state.entries.end()) return nullptr;
  Entry entry = std::move(found->second);
  state.entries.erase(found);
  if (!entry.bitmap && !entry.failure) receive(id, entry);  // still decoding: wait for it
  if (entry.failure) throw rt::Error(*entry.failure);
  return entry.bitmap;
}

bool BkPreparedImages::isPrepared(const std::string& id) { return prepared().entries.count(id) != 0; }

bool BkPreparedImages::isReady(const std::string& id) {
  auto found = prepared().entries.find(id);
  return found != prepared().entries.end() && (found->second.bitmap || found->second.failure);
}

std::size_t BkPreparedImages::count() { return prepared().entries.size(); }

std::size_t BkPreparedImages::leavingCount() { return prepared().leaving.size(); }

void BkPreparedImages::onStateSwitch(const std::vector<std::string>& shownFirst) {
  Prepared& state = prepared();
  std::vector<std::string> notCached;
  for (const std::string& id : shownFirst) {
    rt::Ref<BkGraphic> graphic = BkG::bitmap ? BkG::bitmap->get(id) : nullptr;
    if (!graphic) {
      notCached.push_back(id);
    } else if (!graphic->persist) {
      graphic->persist = true;
      state.kept.push_back(graphic);
    }
  }
  for (auto it = state.entries.begin(); it != state.entries.end();) {
    if (++it->second.switchesSeen < 2) {
      ++it;
      continue;
    }
    letGo(it->second);
    if (state.decoder) state.decoder->drop(it->first);
    if (it->second.bitmap) {
      state.leaving.push_back(std::move(it->second.bitmap));
      state.leavingHeld = true;
    }
    it = state.entries.erase(it);
  }
  // Decoded on the threads while the coming state's create runs.
  if (!notCached.empty()) prepare(notCached);
}

void BkPreparedImages::onStateCreated() {
  Prepared& state = prepared();
  for (const rt::Ref<BkGraphic>& graphic : state.kept) graphic->persist = false;
  state.kept.clear();
}

void BkPreparedImages::clear() {
  Prepared& state = prepared();
  onStateCreated();
  for (auto& [id, entry] : state.entries) letGo(entry);
  state.entries.clear();
  state.leaving.clear();
  state.leavingHeld = false;
  if (state.decoder) state.decoder->clear();
}

void BkPreparedImages::shutdown() {
  clear();
  Prepared& state = prepared();
  if (state.changeToken) host::Assets::removeChangeListener(state.changeToken);
  state.changeToken = 0;
  state.decoder = nullptr;  // drops the jobs not started, waits for the running ones
  display::TextureUploads::clear();
}

}  // namespace brindlekit

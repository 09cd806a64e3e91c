#include "brindlekit/util/BkBlockSource.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace brindlekit {

namespace {

struct Regions {
  std::mutex mutex;
  std::vector<void*> all;
  char* next = nullptr;  // the newest region's first byte not handed out
  char* end = nullptr;
};

Regions& regions() {
  // Never destroyed: blocks may be in use during exit.
  static Regions* const shared = new Regions();
  return *shared;
}

std::size_t roundUpToBlockAlignment(std::size_t bytes) {
  const std::size_t unit = BkBlockSource::kBlockAlignment;
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* BkBlockSource::take(std::size_t bytes) {
  const std::size_t rounded = roundUpToBlockAlignment(bytes);
  if (bytes == 0 || rounded > kRegionBytes) throw std::bad_alloc();
  Regions& shared = regions();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (static_cast<std::size_t>(shared.end - shared.next) < rounded) {
    // Room in the list first, so a failure there cannot lose a region.
    shared.all.reserve(shared.all.size() + 1);
    // Aligned to its size, so that the whole region can be one huge page.
    void* region = std::aligned_alloc(kRegionBytes, kRegionBytes);
    if (!region) throw std::bad_alloc();
    // A hint: refused where huge pages are off, and then nothing changes.
    madvise(region, kRegionBytes, MADV_HUGEPAGE);
    shared.all.push_back(region);
    shared.next = static_cast<char*>(region);
    shared.end = shared.next + kRegionBytes;
  }
  void* block = shared.next;
  shared.next += rounded;
  return block;
}

}  // namespace brindlekit

/*
 * Gathers named frames, lays them out on one sheet and describes the result as text. add() only
 * queues frames; pack() trims them, merges those with equal pixels, places the distinct ones
 * through a tree of free rectangles and copies them to the sheet. It also fills regions_, one
 * entry per added frame in the order of adding, and both text writers take their frames from that
 * list. Call pack() after the last add() and before reading the sheet, the regions or either text.
 */
#include "tools/assetpack/AtlasSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/math/BkRect.h"

namespace assetpack {

namespace {

struct Bounds {
  int left, top, right, bottom;  // right/bottom exclusive
};

// Starts from an inverted box (left at the width, right at 0), so a frame with no visible pixel
// ends with right <= left. A single opaque pixel at (3, 5) gives {3, 5, 4, 6}.
Bounds opaqueBounds(const display::BitmapData& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  const uint32_t* p = bitmap.pixels();
  Bounds b{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((p[y * w + x] >> 24) == 0) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x + 1);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  if (b.right <= b.left) return Bounds{0, 0, 1, 1};  // a clear frame keeps one clear pixel
  return b;
}

// Mixes the pixels row by row so that their order counts, then folds in the size, which tells a
// 2x3 block from a 3x2 one holding the same run. Equal hashes merely name candidates; samePixels()
// decides.
uint64_t hashPixels(const display::BitmapData& bitmap, const Bounds& b) {
  uint64_t h = 1469598103934665603ull;
  const uint32_t* p = bitmap.pixels();
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      h ^= p[y * bitmap.width() + x];
      h *= 1099511628211ull;
    }
  }
  return h ^ (static_cast<uint64_t>(b.right - b.left) << 32) ^ static_cast<uint64_t>(b.bottom - b.top);
}

bool samePixels(const display::BitmapData& a, const Bounds& ba, const display::BitmapData& b, const Bounds& bb) {
  if (ba.right - ba.left != bb.right - bb.left || ba.bottom - ba.top != bb.bottom - bb.top) return false;
  for (int y = 0; y < ba.bottom - ba.top; ++y) {
    for (int x = 0; x < ba.right - ba.left; ++x) {
      if (a.getPixel32(ba.left + x, ba.top + y) != b.getPixel32(bb.left + x, bb.top + y)) return false;
    }
  }
  return true;
}

// Classic binary-tree placement: a free node that fits is split into the
// placed rectangle, the rest of its row and the space below.
rt::Ref<brindlekit::BkNode> insert(const rt::Ref<brindlekit::BkNode>& node, int w, int h, const std::string& key) {
  if (node->left || node->right) {
    if (auto placed = insert(node->left, w, h, key)) return placed;
    return insert(node->right, w, h, key);
  }
  if (node->filled || !node->canPlace(w, h)) return nullptr;
  const double x = node->rect->x, y = node->rect->y, rw = node->rect->width, rh = node->rect->height;
  if (rw == w && rh == h) {
    node->filled = true;
    node->key = key;
    return node;
  }
  // Cuts along the side with more room left. For 30x20 in a 100x50 node, 70 spare columns beat 30
  // spare rows, so the left child is 30x50; the recursive call then cuts that into 30x20, which
  // fits exactly, and 30x30. An exact fit returned above, so neither child is empty.
  if (rw - w > rh - h) {
    node->left = rt::make<brindlekit::BkNode>(rt::make<brindlekit::BkRect>(x, y, w, rh), nullptr);
    node->right = rt::make<brindlekit::BkNode>(rt::make<brindlekit::BkRect>(x + w, y, rw - w, rh), nullptr);
  } else {
    node->left = rt::make<brindlekit::BkNode>(rt::make<brindlekit::BkRect>(x, y, rw, h), nullptr);
    node->right = rt::make<brindlekit::BkNode>(rt::make<brindlekit::BkRect>(x, y + h, rw, rh - h), nullptr);
  }
  return insert(node->left, w, h, key);
}

}  // namespace

void AtlasSheet::add(const std::string& name, rt::Ref<display::BitmapData> frame) {
  sources_.push_back({name, std::move(frame)});
}

void AtlasSheet::pack(bool trim, int padding) {
  struct Unique {
    size_t source;
    Bounds bounds;
    uint64_t hash;
    int x = 0, y = 0;
  };
  std::vector<Unique> uniques;
  std::vector<size_t> uniqueOf(sources_.size());
  std::multimap<uint64_t, size_t> byHash;
  for (size_t i = 0; i < sources_.size(); ++i) {
    const auto& frame = *sources_[i].frame;
    Bounds b = trim ? opaqueBounds(frame) : Bounds{0, 0, frame.width(), frame.height()};
    uint64_t h = hashPixels(frame, b);
    size_t found = uniques.size();
    auto range = byHash.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      const Unique& u = uniques[it->second];
      if (samePixels(*sources_[u.source].frame, u.bounds, frame, b)) {
        found = it->second;
        break;
      }
    }
    if (found == uniques.size()) {
      uniques.push_back({i, b, h});
      byHash.emplace(h, found);
    }
    uniqueOf[i] = found;
  }

  // Tallest first, ties by order of first use, so the layout is the same every run.
  std::vector<size_t> order(uniques.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto height = [&](size_t u) { return uniques[u].bounds.bottom - uniques[u].bounds.top; };
  auto width = [&](size_t u) { return uniques[u].bounds.right - uniques[u].bounds.left; };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (height(a) != height(b)) return height(a) > height(b);
    return width(a) > width(b);
  });
  double area = 0;
  int widest = 1;
  for (size_t u : order) {
    area += static_cast<double>(width(u) + padding) * (height(u) + padding);
    widest = std::max(widest, width(u) + padding);
  }
  // Aims at a roughly square sheet with a tenth of spare area: a padded area of 1,000,000 gives
  // ceil(sqrt(1,100,000)) = 1049, rounded up to 1052 as a multiple of 4. The cap is 4096, or the
  // widest padded frame if that is larger, so each frame fits in width.
  int sheetWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.1))));
  sheetWidth = std::min(std::max(widest, 4096), (sheetWidth + 3) / 4 * 4);

  // A height of 1,048,576 rows leaves width as the practical limit; the loop below uses the node
  // from insert() directly, so there must be room for each frame.
  auto root = rt::make<brindlekit::BkNode>(rt::make<brindlekit::BkRect>(0, 0, sheetWidth, 1 << 20), nullptr);
  int sheetHeight = 1;
  for (size_t u : order) {
    // Padding is reserved to the right and below; the pixels go to the node's top-left corner and
    // regions leave the padding out.
    auto node = insert(root, width(u) + padding, height(u) + padding, sources_[uniques[u].source].name);
    uniques[u].x = node->get_x();
    uniques[u].y = node->get_y();
    sheetHeight = std::max(sheetHeight, uniques[u].y + height(u));
  }
  // The tree's width was only a limit, so the sheet shrinks to the rightmost used column. With no
  // frames both sides stay 1.
  sheetWidth = 1;
  for (const Unique& u : uniques) sheetWidth = std::max(sheetWidth, u.x + u.bounds.right - u.bounds.left);

  sheet_ = rt::make<display::BitmapData>(sheetWidth, sheetHeight, true, 0u);
  for (const Unique& u : uniques) {
    const Bounds& b = u.bounds;
    sheet_->copyPixels(*sources_[u.source].frame, display::Rectangle(b.left, b.top, b.right - b.left, b.bottom - b.top),
                       display::Point(u.x, u.y));
  }
  // Rebuilt from scratch, but sources_ is kept, so a later pack() covers the earlier frames as
  // well.
  regions_.clear();
  for (size_t i = 0; i < sources_.size(); ++i) {
    const Unique& u = uniques[uniqueOf[i]];
    Region r;
    r.name = sources_[i].name;
    r.x = u.x;
    r.y = u.y;
    r.width = u.bounds.right - u.bounds.left;
    r.height = u.bounds.bottom - u.bounds.top;
    // Frames sharing pixels on the sheet keep their own place inside their full frame.
    const auto& frame = *sources_[i].frame;
    Bounds own = trim ? opaqueBounds(frame) : Bounds{0, 0, frame.width(), frame.height()};
    // Negative, as Sparrow expects: a frame whose visible part starts at column 12 gets frameX
    // -12.
    r.frameX = -own.left;
    r.frameY = -own.top;
    r.frameWidth = frame.width();
    r.frameHeight = frame.height();
    regions_.push_back(r);
  }
}

std::string frameName(const std::string& prefix, int index) {
  char digits[12];  // any int: a sign, ten digits and the terminator
  std::snprintf(digits, sizeof digits, "%04d", index);
  return prefix + digits;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again.
std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string AtlasSheet::sparrowXml(const std::string& imagePath) const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + escapeXml(imagePath) + "\">\n";
  for (const Region& r : regions_) {
    xml += "\t<SubTexture name=\"" + escapeXml(r.name) + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
           std::to_string(r.y) + "\" width=\"" + std::to_string(r.width) + "\" height=\"" + std::to_string(r.height) +
           "\"";
    if (r.frameX != 0 || r.frameY != 0 || r.frameWidth != r.width || r.frameHeight != r.height) {
      xml += " frameX=\"" + std::to_string(r.frameX) + "\" frameY=\"" + std::to_string(r.frameY) + "\" frameWidth=\"" +
             std::to_string(r.frameWidth) + "\" frameHeight=\"" + std::to_string(r.frameHeight) + "\"";
    }
    xml += "/>\n";
  }
  xml += "</TextureAtlas>\n";
  return xml;
}

// Carries no trim data, so a sheet for this format has to be packed with trim off or its frames
// lose their place. Names are written unescaped.
std::string AtlasSheet::packerText() const {
  std::string text;
  for (const Region& r : regions_) {
    text += r.name + " = " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
            std::to_string(r.height) + "\n";
  }
  return text;
}

}  // namespace assetpack

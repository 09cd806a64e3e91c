#pragma once

namespace display {

// How a picture whose texture storage would take too long to make in one
// frame is cut into tiles, each a texture of its own made in a frame of its
// own: the storage of a texture costs the frame that makes it in proportion
// to its texels (a software rasteriser clears every page of it).
//
// Along each side the picture is cut every step texels; a tile also stores
// the texel beyond each inner cut, so that smooth sampling at a cut reads the
// same neighbours as sampling one whole texture does. A side no longer than a
// tile is one span.
class TextureTiles {
 public:
  // The texels of one span along a side: the ones the tile draws and the
  // ones it stores (those and one more past each inner cut).
  struct Span {
    int drawStart, drawEnd;
    int storedStart, storedEnd;
  };

  explicit TextureTiles(int side) : side_(side < 3 ? 3 : side) {}

  int side() const { return side_; }
  // Whether a width × height picture is held as tiles: one with more texels
  // than a tile holds (a long thin one costs little to make).
  bool tiled(int width, int height) const {
    return static_cast<long long>(width) * height > static_cast<long long>(side_) * side_;
  }
  // The spans along a side of `length` texels.
  int count(int length) const { return length <= side_ ? 1 : (length + step() - 1) / step(); }
  Span span(int length, int index) const {
    if (length <= side_) return Span{0, length, 0, length};
    const int start = index * step();
    const int end = start + step() < length ? start + step() : length;
    return Span{start, end, start > 0 ? start - 1 : 0, end < length ? end + 1 : length};
  }

 private:
  int step() const { return side_ - 2; }
  int side_;
};

}  // namespace display

#pragma once
// Checks a PNG's chunk structure before it reaches the decoder and keeps only
// the chunks that decoding pixels needs.
//
// The decoder trusts a chunk's stated length: a few hundred bytes that claim a
// 2 GB text chunk cost seconds and gigabytes before they are refused, and a
// compressed text or colour-profile chunk can inflate to any size. Every
// chunk must fit in the data it came with, and text, profiles and unknown
// chunks (which nothing here reads) are dropped, so decoding costs time and
// memory bounded by the file and the image's (already bounded) size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

class PngChunks {
 public:
  // Chunks of a PNG at most; more is not an image but a flood of them.
  static constexpr size_t kMaxChunks = 100000;

  // Nothing when every chunk is kept, otherwise a copy of `bytes` without
  // the dropped chunks. Throws rt::Error (naming `origin`) when a chunk
  // claims more bytes than follow it, or there are too many chunks. Data
  // without the PNG signature is left as it is, for the decoder to refuse.
  static std::optional<std::vector<uint8_t>> keepDecodable(const std::vector<uint8_t>& bytes, const std::string& origin);

 private:
  static bool isNeeded(const uint8_t* type);
};

}  // namespace host

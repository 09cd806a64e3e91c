#include "host/PngChunks.h"

#include <cstring>

#include "runtime/Error.h"

namespace host {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type and checksum

uint32_t bigEndian(const uint8_t* at) {
  return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

}  // namespace

bool PngChunks::isNeeded(const uint8_t* type) {
  // Header, palette, pixels and end, and the small fixed-size chunks that
  // change how pixels read (transparency, gamma, chromaticities, sRGB,
  // significant bits, background).
  static const char* const kNeeded[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "bKGD"};
  for (const char* needed : kNeeded) {
    if (std::memcmp(type, needed, 4) == 0) return true;
  }
  return false;
}

std::optional<std::vector<uint8_t>> PngChunks::keepDecodable(const std::vector<uint8_t>& bytes, const std::string& origin) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
  std::vector<uint8_t> kept(bytes.begin(), bytes.begin() + sizeof kSignature);
  bool droppedAny = false;
  size_t at = sizeof kSignature;
  for (size_t chunks = 0; at + kChunkOverhead <= bytes.size(); ++chunks) {
    if (chunks == kMaxChunks) throw rt::Error("Cannot decode image " + origin + ": it has too many chunks");
    const uint32_t length = bigEndian(&bytes[at]);
    const uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - kChunkOverhead) {
      throw rt::Error("Cannot decode image " + origin + ": a chunk claims " + std::to_string(length) +
                      " bytes but only " + std::to_string(bytes.size() - at - kChunkOverhead) + " follow it");
    }
    const size_t end = at + kChunkOverhead + length;
    if (isNeeded(type)) {
      kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      droppedAny = true;
    }
    at = end;
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  // Bytes after the end (or a cut-off chunk header) are left for the decoder to judge.
  kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  if (!droppedAny) return std::nullopt;
  return kept;
}

}  // namespace host

#pragma once
// Kinds of asset a library lists. Names are the manifest's "type" strings.
#include <optional>
#include <string>

namespace host {

enum class AssetType {
  BINARY,
  FONT,
  IMAGE,
  MUSIC,
  SOUND,
  TEXT,
};

class AssetTypes {
 public:
  static std::optional<AssetType> fromName(const std::string& name);
  static const char* nameOf(AssetType type);
  // Whether an asset of type `actual` answers a request for `requested`:
  // BINARY asks for any asset's bytes, and SOUND and MUSIC stand for each
  // other (a short effect may be played as music and a track as a sound).
  static bool matches(AssetType requested, AssetType actual);
};

}  // namespace host

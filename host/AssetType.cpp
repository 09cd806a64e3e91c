/*
 * Translates between asset types and their manifest names through one table, and decides which
 * types may answer a request. Name comparison is exact, so "image" is not a type.
 */
#include "host/AssetType.h"

namespace host {

namespace {

struct Named {
  AssetType type;
  const char* name;
};

constexpr Named kNames[] = {
    {AssetType::BINARY, "BINARY"}, {AssetType::FONT, "FONT"},   {AssetType::IMAGE, "IMAGE"},
    {AssetType::MUSIC, "MUSIC"},   {AssetType::SOUND, "SOUND"}, {AssetType::TEXT, "TEXT"},
};

bool isAudio(AssetType type) { return type == AssetType::SOUND || type == AssetType::MUSIC; }

}  // namespace

std::optional<AssetType> AssetTypes::fromName(const std::string& name) {
  for (const Named& n : kNames) {
    if (name == n.name) return n.type;
  }
  return std::nullopt;
}

const char* AssetTypes::nameOf(AssetType type) {
  for (const Named& n : kNames) {
    if (n.type == type) return n.name;
  }
  return "BINARY";
}

// Not symmetric: a BINARY request accepts an IMAGE, but an IMAGE request refuses a BINARY asset.
bool AssetTypes::matches(AssetType requested, AssetType actual) {
  if (requested == AssetType::BINARY || requested == actual) return true;
  return isAudio(requested) && isAudio(actual);
}

}  // namespace host

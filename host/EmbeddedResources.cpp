#include "host/EmbeddedResources.h"

#include <map>
#include <mutex>

namespace host {

namespace {

struct Table {
  std::mutex mutex;
  std::map<std::string, std::span<const uint8_t>> resources;
};

// Built on first use: resources are added by static initialisers of other
// files, in no particular order.
Table& table() {
  static Table t;
  return t;
}

}  // namespace

void EmbeddedResources::add(const std::string& name, const uint8_t* bytes, size_t size) {
  std::lock_guard<std::mutex> lock(table().mutex);
  table().resources[name] = std::span<const uint8_t>(bytes, size);
}

std::optional<std::span<const uint8_t>> EmbeddedResources::find(const std::string& name) {
  std::lock_guard<std::mutex> lock(table().mutex);
  auto it = table().resources.find(name);
  if (it == table().resources.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> EmbeddedResources::names() {
  std::lock_guard<std::mutex> lock(table().mutex);
  std::vector<std::string> all;
  for (const auto& [name, bytes] : table().resources) all.push_back(name);
  return all;
}

}  // namespace host

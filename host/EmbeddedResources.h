#pragma once
// The platform's table of resources compiled into the executable: bytes by
// name ("__ASSET__:bitmap_brindlekit_system_GraphicLogo", ...). A build step
// turns the files of the engine's built-in pictures, texts and sounds into a
// source file of byte arrays that adds them here when the program starts;
// a program built without that file (such as the asset generator, which
// makes those files) has an empty table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

class EmbeddedResources {
 public:
  EmbeddedResources() = delete;

  // Adds (or replaces) a resource; the bytes must live as long as the program.
  static void add(const std::string& name, const uint8_t* bytes, size_t size);
  // The bytes of a resource, or nothing when the executable has none by that name.
  static std::optional<std::span<const uint8_t>> find(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace host

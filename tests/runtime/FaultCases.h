#pragma once
// Small damaging inputs kept as regression cases (tests/data/fault-cases):
// each once crashed, hung or exhausted memory in one of the readers.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/TestFolders.h"

namespace faulttest {

inline std::string path(const std::string& name) {
  return (testsupport::sourceTree() / "tests/data/fault-cases" / name).string();
}

inline std::string text(const std::string& name) {
  std::ifstream in(path(name), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (content.empty()) throw std::runtime_error("missing fault case " + path(name));
  return content;
}

inline std::vector<uint8_t> bytes(const std::string& name) {
  const std::string content = text(name);
  return std::vector<uint8_t>(content.begin(), content.end());
}

}  // namespace faulttest

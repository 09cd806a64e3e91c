#include "host/AssetFile.h"

#include <fstream>
#include <iterator>

#include "runtime/Error.h"
#include "runtime/File.h"

namespace host {

std::vector<uint8_t> AssetFile::read() const {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw rt::Error("Cannot read asset \"" + id + "\" of library \"" + library + "\": " +
                    rt::File::unreadableReason(path));
  }
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
  if (!in && !in.eof()) throw rt::Error("Cannot read asset \"" + id + "\" of library \"" + library + "\" (" + path + ")");
  return bytes;
}

}  // namespace host

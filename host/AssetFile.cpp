#include "host/AssetFile.h"

#include <fstream>
#include <iterator>

#include "runtime/Error.h"
#include "runtime/File.h"

namespace host {

std::vector<uint8_t> AssetFile::read() const {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    throw rt::Error("Cannot read asset \"" + id + "\" of library \"" + library + "\": " +
                    rt::File::unreadableReason(path));
  }
  // One read at the size the file has, not a byte at a time through the
  // stream's buffer: a song's track is most of a megabyte, and read so it
  // cost the frame that sets the song up several milliseconds.
  const std::streamoff size = in.tellg();
  std::vector<uint8_t> bytes;
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
  } else {
    in.seekg(0);
  }
  // Whatever the file gained since its size was taken comes too.
  if (in && in.peek() != std::ifstream::traits_type::eof()) {
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) throw rt::Error("Cannot read asset \"" + id + "\" of library \"" + library + "\" (" + path + ")");
  return bytes;
}

}  // namespace host

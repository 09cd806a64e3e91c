#pragma once
// Where an asset's bytes lie and how messages name it: everything a thread
// needs to read the asset without touching its library, which belongs to the
// main thread. AssetLibrary makes these after its checks (listed, of a fitting
// type, a regular file inside the library's folder).
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct AssetFile {
  std::string path;     // the checked file, links followed
  std::string id;       // the id inside its library
  std::string library;  // the library's name

  // The file's bytes; throws rt::Error naming the asset and its library when
  // the file cannot be read. Safe on any thread.
  std::vector<uint8_t> read() const;
  // How decoders name the asset in their messages: "library:id".
  std::string origin() const { return library + ":" + id; }
};

}  // namespace host

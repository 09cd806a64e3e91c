/*
 * Loads the pack's libraries once, on first use, and hands them to tests by name. A library that
 * fails to load leaves a message instead of ending the program. PackTest checks those messages
 * before each test body, so the body can take a library by reference without a null check.
 * Decoding reduces an Ogg asset to a few figures that tests can compare.
 */
#pragma once
// The generated pack as the game sees it: the eleven libraries read through
// their manifests from the folder beside the game's executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/VorbisStream.h"
#include "tests/runtime/TestFolders.h"

namespace assetpack_test {

inline std::string packFolder() {
  return (testsupport::buildTree() / "bin").string();
}

inline const std::vector<std::string>& libraryNames() {
  static const std::vector<std::string> names = {"default", "songs", "shared", "wobbet", "week1", "week2",
                                                 "week3",   "week4", "week5",  "week6",  "pello"};
  return names;
}

// Every library, loaded once for the whole test program.
class Pack {
 public:
  static Pack& get() {
    static Pack pack;
    return pack;
  }
  host::AssetLibrary* library(const std::string& name) {
    auto it = libraries_.find(name);
    // Null for a name that is not listed, and for a library whose manifest failed to load.
    return it == libraries_.end() ? nullptr : it->second.get();
  }
  const std::string& error() const { return error_; }

 private:
  Pack() {
    for (const std::string& name : libraryNames()) {
      try {
        auto manifest = host::AssetManifest::loadFromFile(packFolder() + "/manifest/" + name + ".json");
        libraries_[name] = host::AssetLibrary::fromManifest(manifest);
      } catch (const std::exception& e) {
        // Caught inside the loop, so one bad manifest does not keep the others from loading, and
        // each failure adds its own line.
        error_ += std::string(e.what()) + "\n";
      }
    }
  }
  std::map<std::string, rt::Ref<host::AssetLibrary>> libraries_;
  std::string error_;
};

// A decoded Ogg asset: its length, loudest sample and a hash of its samples.
struct DecodedAudio {
  int64_t frames = 0;
  int rate = 0;
  int peak = 0;
  // Good for comparing within one run; std::hash does not promise the same value in another.
  size_t hash = 0;
  double seconds() const { return rate ? static_cast<double>(frames) / rate : 0; }
};

inline DecodedAudio decodeAudio(host::AssetLibrary& library, const std::string& id) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(library.getBytes(id));
  host::VorbisStream stream(bytes, id);
  DecodedAudio audio;
  audio.frames = stream.frameCount();
  audio.rate = stream.sampleRate();
  // Room for 4096 frames with the channels interleaved, so every index and byte count below
  // multiplies by the channel count.
  std::vector<int16_t> buffer(4096 * stream.channels());
  std::string all;
  int got;
  while ((got = stream.read(buffer.data(), 4096)) > 0) {
    // Widened to int before abs, so the lowest sample, -32768, counts as 32768.
    for (int i = 0; i < got * stream.channels(); ++i) audio.peak = std::max(audio.peak, std::abs(int(buffer[i])));
    all.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(got) * stream.channels() * 2);
  }
  audio.hash = std::hash<std::string>()(all);
  return audio;
}

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Pack::get().error(), "") << "the pack's manifests must all load (is the pack built?)";
  }
  host::AssetLibrary& lib(const std::string& name) { return *Pack::get().library(name); }
};

}  // namespace assetpack_test

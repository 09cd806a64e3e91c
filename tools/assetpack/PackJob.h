#pragma once
// A unit of generation: one atlas, one sound, one song's audio, one chart set...
// It declares the entries it writes (so the manifests can be written without
// running it) and a build function that writes exactly those files.
#include <functional>
#include <string>
#include <vector>

#include "tools/assetpack/PackEntry.h"

namespace assetpack {

class PackOutput;

// Kinds are built by separate build steps, so a change to one kind's drawing
// does not regenerate the others. Embedded resources are not part of the
// pack: they go to a folder of their own that the build compiles into the
// game's executable.
enum class PackKind { Images, Audio, Charts, Data, Manifests, Embedded };

struct PackJob {
  PackKind kind = PackKind::Images;
  std::string name;
  std::vector<PackEntry> entries;
  std::function<void(PackOutput&)> build;
  // Rough relative cost: the runner starts the longest jobs first.
  int cost = 1;
};

const char* kindName(PackKind kind);
bool kindFromName(const std::string& name, PackKind& kind);

}  // namespace assetpack

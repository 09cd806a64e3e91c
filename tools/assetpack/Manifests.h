#pragma once
// The eleven library manifests ("manifest/<library>.json"), written from the
// entries every job declares. Libraries with nothing in them still get a
// valid, empty manifest.
#include <string>
#include <vector>

#include "tools/assetpack/PackJob.h"

namespace assetpack {

const std::vector<std::string>& libraryIds();
std::string manifestText(const std::string& library, const std::vector<PackEntry>& entries);
PackJob manifestJob(const std::vector<PackJob>& contentJobs);

}  // namespace assetpack

#pragma once
// The UI toolkit's built-in images as embedded-resource jobs.
#include <vector>

#include "tools/assetpack/PackJob.h"

namespace assetpack {

std::vector<PackJob> uiToolkitImageJobs();

}  // namespace assetpack

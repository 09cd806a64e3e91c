#pragma once
// The debugger overlay's icons and pointer images as embedded-resource jobs.
#include <vector>

#include "tools/assetpack/PackJob.h"

namespace assetpack {

std::vector<PackJob> debuggerImageJobs();

}  // namespace assetpack

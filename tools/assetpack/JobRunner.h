#pragma once
// Runs jobs on every core: workers take the next job in list order until
// none is left. Each job writes only its own files, so the order they finish
// in does not change the pack.
#include <string>
#include <vector>

#include "tools/assetpack/PackJob.h"

namespace assetpack {

class PackOutput;

struct JobTiming {
  std::string name;
  PackKind kind;
  double seconds;
};

// Throws the first job failure (named) after every worker has stopped.
std::vector<JobTiming> runJobs(const std::vector<const PackJob*>& jobs, PackOutput& out, int threads);

}  // namespace assetpack

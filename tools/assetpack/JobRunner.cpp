/*
 * Shares one job list among several threads through an atomic counter, and times each job that
 * runs. The first error recorded stops further jobs from starting, while those already running
 * finish.
 */
#include "tools/assetpack/JobRunner.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/assetpack/PackOutput.h"

namespace assetpack {

std::vector<JobTiming> runJobs(const std::vector<const PackJob*>& jobs, PackOutput& out, int threads) {
  std::vector<JobTiming> timings(jobs.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size() && !failed; i = next++) {
      auto start = std::chrono::steady_clock::now();
      try {
        jobs[i]->build(out);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (error.empty()) error = "job " + jobs[i]->name + " failed: " + e.what();
        failed = true;
      }
      // The vector has its full size from the start and each index is claimed once, so no lock is
      // needed.
      timings[i] = {jobs[i]->name, jobs[i]->kind,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }
  };
  std::vector<std::thread> workers;
  // Counts from 1 because the calling thread works too: 4 means three new threads.
  for (int t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  if (failed) throw std::runtime_error(error);
  return timings;
}

}  // namespace assetpack

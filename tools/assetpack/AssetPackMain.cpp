// The asset pack generator: draws, synthesises and writes every file the game
// loads into a folder (normally the one beside the game's executable).
//
//   assetpack --out <folder> [--kind images,audio,charts,data,manifests]
//             [--threads N] [--stamp <file>] [--only <text>] [--list]
//
// Without --kind every kind of the pack is built; "embedded" (the engine's
// built-in resources, compiled into the game) is only built when named. --stamp names a file touched after a
// successful run (the build's record that this kind is up to date). --only
// keeps the jobs whose name contains the text (checks and measurements).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "runtime/File.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/JobRunner.h"
#include "tools/assetpack/PackOutput.h"

namespace {

std::set<assetpack::PackKind> parseKinds(const std::string& list) {
  std::set<assetpack::PackKind> kinds;
  std::stringstream in(list);
  std::string name;
  while (std::getline(in, name, ',')) {
    assetpack::PackKind kind;
    if (!assetpack::kindFromName(name, kind)) throw std::runtime_error("unknown kind \"" + name + "\"");
    kinds.insert(kind);
  }
  return kinds;
}

int run(int argc, char** argv) {
  std::string outDir, stamp, only, kindList = "images,audio,charts,data,manifests";
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool listOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--out") outDir = value();
    else if (arg == "--kind") kindList = value();
    else if (arg == "--threads") threads = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--stamp") stamp = value();
    else if (arg == "--only") only = value();
    else if (arg == "--list") listOnly = true;
    else throw std::runtime_error("unknown option " + arg);
  }
  if (outDir.empty() && !listOnly) throw std::runtime_error("--out <folder> is required");
  auto kinds = parseKinds(kindList);

  std::vector<assetpack::PackJob> jobs = assetpack::allJobs();
  std::vector<const assetpack::PackJob*> chosen;
  for (const auto& job : jobs) {
    if (kinds.count(job.kind) && job.name.find(only) != std::string::npos) chosen.push_back(&job);
  }
  if (listOnly) {
    for (const auto* job : chosen) {
      for (const auto& e : job->entries) std::printf("%s\t%s\t%s\t%s\n", e.library.c_str(), e.type.c_str(), e.id.c_str(), e.path.c_str());
    }
    return 0;
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const auto* a, const auto* b) { return a->cost > b->cost; });

  assetpack::PackOutput out(outDir);
  auto start = std::chrono::steady_clock::now();
  auto timings = assetpack::runJobs(chosen, out, threads);
  double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::map<std::string, double> perKind;
  for (const auto& t : timings) perKind[assetpack::kindName(t.kind)] += t.seconds;
  std::printf("assetpack: %zu jobs, %d files written, %d unchanged, %.2f s on %d threads", chosen.size(),
              out.written(), out.unchanged(), total, threads);
  for (const auto& [kind, seconds] : perKind) std::printf("; %s %.2f s of work", kind.c_str(), seconds);
  std::printf("\n");
  if (std::getenv("ASSETPACK_TIMINGS")) {
    std::sort(timings.begin(), timings.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
    for (const auto& t : timings) std::printf("  %7.2f s  %s\n", t.seconds, t.name.c_str());
  }
  if (!stamp.empty()) {
    std::ofstream touch(stamp, std::ios::trunc);
    touch << kindList << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetpack: %s\n", e.what());
    return 1;
  }
}

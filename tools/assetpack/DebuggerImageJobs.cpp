// The debugger overlay's 23 images are painted by the engine's own painter
// and written one PNG per image into the folder of compiled-in resources,
// named after the image's resource.
#include "tools/assetpack/DebuggerImageJobs.h"

#include "brindlekit/system/debug/DebuggerImages.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

std::vector<PackJob> debuggerImageJobs() {
  std::vector<PackJob> jobs;
  for (int index = 0; index < brindlekit::DebuggerImages::COUNT; ++index) {
    const std::string resource = brindlekit::DebuggerImages::resourceNameOf(index);
    const std::string file = resource.substr(resource.find(':') + 1) + ".png";
    PackJob job;
    job.kind = PackKind::Embedded;
    job.name = "embedded:" + file;
    job.build = [index, file](PackOutput& out) { out.write(file, encodePng(*brindlekit::DebuggerImages::paint(index))); };
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace assetpack

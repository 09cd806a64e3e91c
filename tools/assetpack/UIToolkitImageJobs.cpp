// The UI toolkit's built-in images (button strips, check box and mark, radio
// graphics, chrome, stepper and tab pictures, pointers) are painted by the
// toolkit's own painter and written one PNG per image into the folder of
// compiled-in resources, named after the image's resource.
#include "tools/assetpack/UIToolkitImageJobs.h"

#include "brindlekit/addons/ui/BkUIImages.h"
#include "brindlekit/addons/ui/BkUILayouts.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

std::vector<PackJob> uiToolkitImageJobs() {
  std::vector<PackJob> jobs;
  for (const std::string& id : brindlekit::BkUIImages::ids()) {
    const std::string resource = brindlekit::BkUIImages::resourceNameOf(id);
    const std::string file = resource.substr(resource.find(':') + 1) + ".png";
    PackJob job;
    job.kind = PackKind::Embedded;
    job.name = "embedded:" + file;
    job.build = [id, file](PackOutput& out) { out.write(file, encodePng(*brindlekit::BkUIImages::paint(id))); };
    jobs.push_back(std::move(job));
  }
  // The sample layouts travel as text resources beside the images.
  for (const std::string& path : brindlekit::BkUILayouts::paths()) {
    const std::string resource = brindlekit::BkUILayouts::resourceNameOf(path);
    const std::string file = resource.substr(resource.find(':') + 1) + ".xml";
    PackJob job;
    job.kind = PackKind::Embedded;
    job.name = "embedded:" + file;
    job.build = [path, file](PackOutput& out) { out.write(file, *brindlekit::BkUILayouts::sourceOf(path)); };
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace assetpack

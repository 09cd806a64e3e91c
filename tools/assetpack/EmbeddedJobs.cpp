// The engine's built-in resources that are compiled into the executable:
// its pictures (as PNG), the on-screen pad's atlas text and the typing sound
// (as Ogg Vorbis). They are drawn by the engine's own painters (this program
// carries no resources, so the classes paint) and written to a folder of
// their own, one file per resource, named after the resource: the build
// turns that folder into the byte arrays of the game's executable.
#include "brindlekit/addons/text/TypeSound.h"
#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/input/mouse/GraphicCursor.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/PreloaderGraphics.h"
#include "display/BitmapData.h"
#include "tools/assetpack/DebuggerImageJobs.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"
#include "tools/assetpack/SongTable.h"
#include "tools/assetpack/UIToolkitImageJobs.h"

namespace assetpack {

namespace {

constexpr const char kPrefix[] = "__ASSET__:";

// "__ASSET__:bitmap_x_Y" is written as "bitmap_x_Y.png".
std::string fileOf(const std::string& resourceName, const char* extension) {
  return resourceName.substr(sizeof(kPrefix) - 1) + extension;
}

PackJob embeddedJob(const std::string& file, std::function<void(PackOutput&, const std::string&)> build) {
  PackJob job;
  job.kind = PackKind::Embedded;
  job.name = "embedded:" + file;
  job.build = [file, build = std::move(build)](PackOutput& out) { build(out, file); };
  return job;
}

PackJob pictureJob(const brindlekit::BkBitmapClassRef& imageClass) {
  return embeddedJob(fileOf(brindlekit::BkAssets::resourceNameOf("bitmap", imageClass->name), ".png"),
                     [imageClass](PackOutput& out, const std::string& file) {
                       rt::Ref<display::BitmapData> picture = imageClass->create(0, 0);
                       out.write(file, encodePng(*picture));
                     });
}

}  // namespace

std::vector<PackJob> embeddedJobs() {
  using namespace brindlekit;
  std::vector<PackJob> jobs;
  for (const BkBitmapClassRef* imageClass :
       {&BkAssets::GraphicLogo(), &BkAssets::GraphicVirtualInput(), &PreloaderGraphics::GraphicLogoLight(),
        &PreloaderGraphics::GraphicLogoCorners(), &GraphicCursor::imageClass(),
        &TransitionGraphics::GraphicTransTileSquare(), &TransitionGraphics::GraphicTransTileDiamond(),
        &TransitionGraphics::GraphicTransTileCircle(), &TransitionGraphics::GraphicDiagonalGradient()}) {
    jobs.push_back(pictureJob(*imageClass));
  }
  jobs.push_back(embeddedJob(fileOf(BkAssets::resourceNameOf("file", "brindlekit.system.VirtualInputData"), ".txt"),
                             [](PackOutput& out, const std::string& file) {
                               out.write(file, BkAssets::VirtualInputData());
                             }));
  jobs.push_back(embeddedJob(fileOf(TypeSound::resourceName(), ".ogg"), [](PackOutput& out, const std::string& file) {
    std::vector<float> samples;
    for (int16_t s : TypeSound::samples()) samples.push_back(s / 32768.0f);
    out.write(file, encodeOgg(samples, 1, seedOf(file), 0.5f));
  }));
  for (PackJob& job : uiToolkitImageJobs()) jobs.push_back(std::move(job));
  for (PackJob& job : debuggerImageJobs()) jobs.push_back(std::move(job));
  return jobs;
}

}  // namespace assetpack

// The warm-up clip the game opens at start-up (and never plays): one second
// of the engine's logo colours sweeping across a small frame.
#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/VideoWriter.h"

namespace assetpack {

std::vector<PackJob> videoJobs() {
  PackJob job;
  job.kind = PackKind::Images;
  const std::string path = "assets/videos/DO NOT DELETE OR GAME WILL CRASH/dontDelete.webm";
  job.name = path;
  job.entries.push_back(entry("default", path, "BINARY"));
  job.build = [path](PackOutput& out) {
    const uint32_t stripes[5] = {0xFF3B2417u, 0xFF7A4A2Au, 0xFFB8733Du, 0xFFE0A95Fu, 0xFFF4DDA8u};
    out.write(path, encodeWebm(64, 36, 24, 24, [&](int i) {
      return renderArt(64, 36, [&](Pen& pen) {
        for (int s = 0; s < 5; ++s) {
          pen.fill(stripes[s]);
          pen.rect(((s * 16 + i * 3) % 80) - 16, 0, 16, 36);
        }
      }, 1);
    }));
  };
  return {job};
}

}  // namespace assetpack

/*
 * Turns library names, image keys and draw functions into pack jobs. Each helper declares a job's
 * entries at once but leaves the drawing to its build function, so the manifest can be put
 * together before anything is drawn. allJobs gathers the groups and adds the manifest job last.
 */
#include "tools/assetpack/Inventory.h"

#include "tools/assetpack/Manifests.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

std::string libraryFolder(const std::string& library) {
  return library == "default" ? "assets/" : "assets/" + library + "/";
}

std::string imagePath(const std::string& library, const std::string& key) {
  return libraryFolder(library) + "images/" + key + ".png";
}

// The path doubles as the asset's id; a caller that needs another id changes the returned entry.
PackEntry entry(const std::string& library, const std::string& path, const std::string& type) {
  return PackEntry{library, path, path, type, ""};
}

PackJob imageJob(const std::string& library, const std::string& key,
                 std::function<rt::Ref<display::BitmapData>()> draw) {
  PackJob job;
  job.kind = PackKind::Images;
  job.name = library + ":" + key;
  const std::string path = imagePath(library, key);
  job.entries.push_back(entry(library, path, "IMAGE"));
  job.build = [path, draw](PackOutput& out) { out.write(path, encodePng(*draw())); };
  return job;
}

PackJob atlasJob(const std::string& library, const std::string& key, std::function<void(AtlasSheet&)> fill,
                 bool packerText, bool trim) {
  PackJob job;
  job.kind = PackKind::Images;
  job.name = library + ":" + key;
  const std::string png = imagePath(library, key);
  // Swaps the four characters of ".png" for the text file's extension, so both files share a
  // folder and base name.
  const std::string text = png.substr(0, png.size() - 4) + (packerText ? ".txt" : ".xml");
  job.entries.push_back(entry(library, png, "IMAGE"));
  job.entries.push_back(entry(library, text, "TEXT"));
  std::string imageName = png.substr(png.rfind('/') + 1);
  // Captures by value, because the job is built long after these locals are gone.
  job.build = [png, text, imageName, fill, packerText, trim](PackOutput& out) {
    AtlasSheet sheet;
    fill(sheet);
    // Packer text turns trimming off, whatever the caller asked for.
    sheet.pack(trim && !packerText);
    out.write(png, encodePng(*sheet.sheet()));
    out.write(text, packerText ? sheet.packerText() : sheet.sparrowXml(imageName));
  };
  return job;
}

std::vector<PackJob> laterJobs() { return {}; }

std::vector<PackJob> allJobs() {
  std::vector<PackJob> jobs;
  for (auto group : {dataJobs, fontJobs, chartJobs, songAudioJobs, soundJobs, hudJobs, menuJobs, characterJobs,
                     stageJobs, dialogueArtJobs, engineJobs, videoJobs, modchartJobs, cutsceneVideoJobs,
                     cutsceneSoundJobs, embeddedJobs, laterJobs}) {
    for (PackJob& job : group()) jobs.push_back(std::move(job));
  }
  // Has to come after the loop: manifestJob copies the entries present now, and jobs added later
  // would be absent from the manifests.
  jobs.push_back(manifestJob(jobs));
  return jobs;
}

}  // namespace assetpack

#pragma once
// Every job of the pack, grouped by area, and the helpers that name files the
// way the libraries resolve them.
#include <functional>
#include <string>
#include <vector>

#include "tools/assetpack/AtlasSheet.h"
#include "tools/assetpack/PackJob.h"

namespace assetpack {

// "assets/" for the default library, "assets/<library>/" for the others.
std::string libraryFolder(const std::string& library);
// The file of an image key: <library folder>images/<key>.png
std::string imagePath(const std::string& library, const std::string& key);

PackEntry entry(const std::string& library, const std::string& path, const std::string& type);

// A job drawing one plain image.
PackJob imageJob(const std::string& library, const std::string& key,
                 std::function<rt::Ref<display::BitmapData>()> draw);
// A job drawing one atlas (Sparrow XML, or packer text when `packerText`).
PackJob atlasJob(const std::string& library, const std::string& key, std::function<void(AtlasSheet&)> fill,
                 bool packerText = false, bool trim = true);

std::vector<PackJob> dataJobs();
std::vector<PackJob> fontJobs();
std::vector<PackJob> chartJobs();
std::vector<PackJob> songAudioJobs();
std::vector<PackJob> soundJobs();
std::vector<PackJob> hudJobs();
std::vector<PackJob> embeddedJobs();
std::vector<PackJob> menuJobs();
std::vector<PackJob> characterJobs();
std::vector<PackJob> stageJobs();
std::vector<PackJob> dialogueArtJobs();
std::vector<PackJob> engineJobs();
std::vector<PackJob> videoJobs();
std::vector<PackJob> modchartJobs();
std::vector<PackJob> cutsceneVideoJobs();
std::vector<PackJob> cutsceneSoundJobs();
// Places for content that comes with other features (chart-editor lists,
// the cut-scene video, UI-toolkit layouts and images): empty until those exist.
std::vector<PackJob> laterJobs();

// All content jobs, then the manifest job built from their entries.
std::vector<PackJob> allJobs();

}  // namespace assetpack

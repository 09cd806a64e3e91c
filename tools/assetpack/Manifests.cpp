/*
 * Collects the entries of the content jobs and writes them out as one JSON file per library.
 * manifestJob checks and copies the entries when it is called; its build function later has
 * manifestText pick out each library's share.
 */
#include "tools/assetpack/Manifests.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <stdexcept>

#include "tools/assetpack/PackOutput.h"

namespace assetpack {

const std::vector<std::string>& libraryIds() {
  static const std::vector<std::string> ids = {"default", "songs", "shared", "wobbet", "week1", "week2",
                                               "week3",   "week4", "week5",  "week6",  "pello"};
  return ids;
}

std::string manifestText(const std::string& library, const std::vector<PackEntry>& entries) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.SetIndent(' ', 1);
  w.StartObject();
  w.Key("format");
  w.String("bk-manifest-1");
  w.Key("name");
  w.String(library.c_str());
  w.Key("library");
  w.String(library.c_str());
  // Paths are relative to the pack's root, one folder above the manifests.
  w.Key("rootPath");
  w.String("../");
  w.Key("assets");
  w.StartArray();
  for (const PackEntry& e : entries) {
    // An entry is listed under its own library only, in job order. A file wanted in two libraries
    // needs two entries, which may share a path but differ in id.
    if (e.library != library) continue;
    w.StartObject();
    w.Key("id");
    w.String(e.id.c_str());
    w.Key("path");
    w.String(e.path.c_str());
    w.Key("type");
    w.String(e.type.c_str());
    // The key is left out altogether when there is no font name.
    if (!e.fontName.empty()) {
      w.Key("fontName");
      w.String(e.fontName.c_str());
    }
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

PackJob manifestJob(const std::vector<PackJob>& contentJobs) {
  std::vector<PackEntry> entries;
  for (const PackJob& job : contentJobs) {
    for (const PackEntry& e : job.entries) {
      bool known = false;
      for (const std::string& id : libraryIds()) known = known || id == e.library;
      // Without this check the entry would vanish silently, as manifestText is only run for the
      // known ids. It fails while the job list is being made, before any build.
      if (!known) throw std::logic_error("job " + job.name + " lists an entry in unknown library " + e.library);
      entries.push_back(e);
    }
  }
  PackJob job;
  job.kind = PackKind::Manifests;
  job.name = "manifests";
  // Holds its own copy of the entries, so the job does not depend on contentJobs staying alive.
  job.build = [entries](PackOutput& out) {
    for (const std::string& library : libraryIds()) out.write("manifest/" + library + ".json", manifestText(library, entries));
  };
  return job;
}

}  // namespace assetpack

// Every song's three charts and its two audio tracks, all from one score.
#include <cctype>

#include "tools/assetpack/ChartWriter.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/Score.h"
#include "tools/assetpack/SongAudio.h"

namespace assetpack {

namespace {

// Used both for the listed entries and for the written files, so the two cannot drift apart.
std::string chartPath(const std::string& folder, const std::string& stem, int difficulty) {
  return "assets/data/" + folder + "/" + stem + difficultySuffix(difficulty) + ".json";
}

// "Sorvel Nice" becomes "sorvel-nice". The cast matters because tolower is undefined for negative
// char values.
std::string lowerHyphenated(const std::string& title) {
  std::string out;
  for (char c : title) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(const std::string& title) {
  std::string out;
  for (char c : title) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<PackJob> chartJobs() {
  std::vector<PackJob> jobs;
  for (const SongInfo& song : songTable()) {
    PackJob job;
    job.kind = PackKind::Charts;
    job.name = "charts:" + song.chartFolder;
    for (int d = 0; d < 3; ++d) {
      std::string path = chartPath(song.chartFolder, song.stem, d);
      job.entries.push_back(entry("default", path, "TEXT"));
      // Screens that build the path from the title with hyphens find the same file.
      std::string titleFolder = lowerHyphenated(song.title);
      // Of the songs in the table just "Sorvel Nice" gets here: its title gives the folder
      // "sorvel-nice", while its charts lie under "sorvel". The alias changes the id and keeps the
      // path, so no second file is written. Its stem comes from lower, which keeps the space.
      if (titleFolder != song.chartFolder || lower(song.title) != song.stem) {
        PackEntry alias = entry("default", path, "TEXT");
        alias.id = chartPath(titleFolder, lower(song.title), d);
        job.entries.push_back(alias);
      }
    }
    if (song.chartFolder == "wobbet") {
      // Play started with no chart asks for the first lesson under an empty folder.
      PackEntry alias = entry("default", chartPath("wobbet", "wobbet", 1), "TEXT");
      // The double slash is what joining an empty folder name gives, so it has to stay.
      alias.id = "assets/data//wobbet.json";
      job.entries.push_back(alias);
    }
    // The job keeps its own copy of the song. One score serves the three difficulties, so their
    // charts share sections and tempo.
    job.build = [song](PackOutput& out) {
      Score score = makeScore(song);
      for (int d = 0; d < 3; ++d) out.write(chartPath(song.chartFolder, song.stem, d), writeChart(song, score, d));
    };
    jobs.push_back(job);
  }
  return jobs;
}

// Gives two jobs per song, and each makes the score again for itself. That works because makeScore
// is deterministic: separately rendered tracks still get the same length and timing.
std::vector<PackJob> songAudioJobs() {
  std::vector<PackJob> jobs;
  for (const SongInfo& song : songTable()) {
    for (bool voices : {false, true}) {
      PackJob job;
      job.kind = PackKind::Audio;
      std::string path = "assets/songs/" + song.audioFolder + (voices ? "/Voices.ogg" : "/Inst.ogg");
      job.name = path;
      job.entries.push_back(entry("songs", path, "MUSIC"));
      job.cost = 20;
      job.build = [song, path, voices](PackOutput& out) {
        Score score = makeScore(song);
        // Seeding from the path keeps a track the same from run to run, while Inst and Voices get
        // seeds of their own.
        uint32_t seed = seedOf(path);
        auto samples = voices ? renderVoices(score, seed) : renderInstrumental(score, seed);
        out.write(path, encodeOgg(samples, 1, seed, voices ? 0.1f : 0.3f));
      };
      jobs.push_back(job);
    }
  }
  return jobs;
}

}  // namespace assetpack

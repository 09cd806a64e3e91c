// The sound track of the garden week's cut-scene: a slow swell of chords as
// long as its video (6 seconds), with a soft pulse on every beat so a drift
// between picture and sound can be heard.
#include <cmath>

#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/SongTable.h"
#include "tools/assetpack/Synth.h"

namespace assetpack {

std::vector<PackJob> cutsceneSoundJobs() {
  PackJob job;
  job.kind = PackKind::Audio;
  const std::string path = "assets/videos/varno/varno.ogg";
  job.name = path;
  job.entries.push_back(entry("default", path, "MUSIC"));
  job.build = [path](PackOutput& out) {
    constexpr double kSeconds = 6.0;
    const uint32_t seed = seedOf(path);
    Synth synth(static_cast<size_t>(std::llround(kSeconds * kSampleRate)), seed);
    const int chords[3][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int c = 0; c < 3; ++c) {
      for (int n = 0; n < 3; ++n) {
        Tone pad;
        pad.frequency = Synth::midiToHz(chords[c][n]);
        pad.seconds = 2.0;
        pad.wave = Wave::Triangle;
        pad.amplitude = 0.18;
        synth.tone(c * 2.0, pad);
      }
    }
    for (int beat = 0; beat < 12; ++beat) synth.kick(beat * 0.5, 0.35);
    synth.finish(0.6);
    out.write(path, encodeOgg(synth.buffer(), 1, seed, 0.3f));
  };
  return {job};
}

}  // namespace assetpack

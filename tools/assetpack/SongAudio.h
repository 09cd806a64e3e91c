#pragma once
// A song's two tracks from its score: the instrumental (drums, bass, chords)
// and the voices (every charted note sung at the pitch of its lane). Both
// start with beat 0 at sample 0 and have the score's length.
#include <vector>

#include "tools/assetpack/Score.h"

namespace assetpack {

std::vector<float> renderInstrumental(const Score& score, uint32_t seed);
std::vector<float> renderVoices(const Score& score, uint32_t seed);
size_t songSamples(const Score& score);

}  // namespace assetpack

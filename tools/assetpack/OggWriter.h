#pragma once
// Ogg Vorbis through libvorbisenc. Samples are floats in -1 … 1, interleaved
// when there are two channels. The stream serial number comes from the
// caller, so the same samples give the same bytes.
#include <cstdint>
#include <vector>

namespace assetpack {

constexpr int kSampleRate = 44100;

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, uint32_t serial,
                               float quality = 0.3f);

}  // namespace assetpack

/*
 * Encodes float samples as an Ogg Vorbis stream held in memory. Three header packets go out first,
 * then the samples are fed in chunks through analysis and bitrate control, and the resulting
 * packets are gathered into pages that are appended to one byte vector. A chunk of zero frames
 * ends the stream.
 */
#include "tools/assetpack/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace assetpack {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, uint32_t serial, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, kSampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("libvorbisenc: cannot set up the encoder");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

  std::vector<uint8_t> out;
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  // Flushing forces the headers onto pages of their own, since Vorbis audio must begin on a fresh
  // page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  const size_t frames = samples.size() / channels;
  const size_t chunk = 4096;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    size_t count = std::min(chunk, frames - done);
    if (count == 0) {
      // Zero frames tell libvorbis that the input is over, so its last packet carries the
      // end-of-stream mark. Empty input comes here on the first pass.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // Leaves the loop even if no end page came out above; the flush below writes what is still
    // held back.
    if (count == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  ogg_stream_clear(&stream);
  // The block and the analysis state go before info, which they were set up from.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace assetpack

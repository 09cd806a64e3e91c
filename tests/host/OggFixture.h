/*
 * Drives the libvorbis encoder through its full cycle: set up, write the headers, feed samples in
 * chunks, drain packets into Ogg pages, and free the state. Pages are appended to one byte vector,
 * which is returned as a complete stream.
 */
#pragma once
// Makes Ogg Vorbis test data in memory: a sine tone encoded with libvorbisenc,
// so no audio file has to be shipped with the tests.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace hosttest {

inline std::vector<uint8_t> makeOggTone(double seconds, int sampleRate = 44100, int channels = 2,
                                        double frequency = 440.0, const std::string& title = "") {
  vorbis_info info;
  vorbis_info_init(&info);
  // A format the encoder refuses ends the test program at once.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.1f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  if (!title.empty()) vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<uint8_t> out;
  // The page only points into the stream's own buffers, which later calls reuse, so its bytes are
  // copied straight away.
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  // The three headers are flushed onto pages of their own, as Vorbis requires audio to begin on a
  // fresh page.
  ogg_stream_packetin(&stream, &codePacket);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) append(page);

  const long total = static_cast<long>(seconds * sampleRate);
  const int chunk = 4096;
  long done = 0;
  bool ended = false;
  while (!ended) {
    // Two seconds at 44100 Hz are 88200 frames: 21 full chunks, then 2184, then 0, which leads to
    // the end marker.
    long n = std::min<long>(chunk, total - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, chunk);
      for (long i = 0; i < n; ++i) {
        // Counting from done + i keeps the sine's phase unbroken across chunks.
        float v = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * (done + i) / sampleRate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = v;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    } else {
      // Writing zero samples tells the encoder that the input is over, so that it marks the last
      // packet.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          append(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n <= 0 && !ended) {
      while (ogg_stream_flush(&stream, &page)) append(page);
      ended = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  // Cleared last, because the encoder state refers to it.
  vorbis_info_clear(&info);
  return out;
}

}  // namespace hosttest

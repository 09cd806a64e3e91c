/*
 * Encodes a run of pictures to VP8 and returns the whole WebM file as bytes, with no file on disk.
 * Each picture is requested by index, converted to YUV, sent to the encoder, and the packets that
 * are ready go to the muxer before the next picture. After the last one the encoder is flushed,
 * then the trailer is written, and only then is the memory buffer closed and copied out.
 */
#include "tools/assetpack/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <stdexcept>
#include <string>

namespace assetpack {

namespace {

// Tests for below zero because FFmpeg reports errors as negative codes, while
// avformat_write_header can succeed with 1.
void check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("video: ") + what + " failed (" + std::to_string(result) + ")");
}

// RGB to the encoder's YUV 4:2:0 (BT.601, studio range).
void fillYuv(AVFrame* out, const display::BitmapData& picture) {
  const int w = picture.width(), h = picture.height();
  // The loops follow the picture's own size, so it must match the frame's. Rows step by linesize,
  // which may exceed the width through padding.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t p = picture.getPixel32(x, y);
      double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Black gives 16 and white 16 + 0.859 * 255, cut to 235.
      out->data[0][y * out->linesize[0] + x] = static_cast<uint8_t>(16 + 0.257 * r + 0.504 * g + 0.098 * b);
      // Chroma has one sample per 2 x 2 block, taken from its top-left pixel without averaging.
      if (x % 2 == 0 && y % 2 == 0) {
        out->data[1][(y / 2) * out->linesize[1] + x / 2] = static_cast<uint8_t>(128 - 0.148 * r - 0.291 * g + 0.439 * b);
        out->data[2][(y / 2) * out->linesize[2] + x / 2] = static_cast<uint8_t>(128 + 0.439 * r - 0.368 * g - 0.071 * b);
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> encodeWebm(int width, int height, int fps, int count,
                                const std::function<rt::Ref<display::BitmapData>(int)>& frame) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder announces its version otherwise
  const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
  if (!codec) throw std::runtime_error("video: no VP8 encoder in this FFmpeg");
  AVFormatContext* format = nullptr;
  check(avformat_alloc_output_context2(&format, nullptr, "webm", nullptr), "opening the WebM muxer");
  format->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  encoder->width = width;
  encoder->height = height;
  encoder->time_base = AVRational{1, fps};
  encoder->framerate = AVRational{fps, 1};
  encoder->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder->bit_rate = 200000;
  encoder->thread_count = 1;
  encoder->flags |= AV_CODEC_FLAG_BITEXACT;
  // Must be set before avcodec_open2, which reads the flags.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(encoder, codec, nullptr), "opening the encoder");
  check(avcodec_parameters_from_context(stream->codecpar, encoder), "copying the stream parameters");
  stream->time_base = encoder->time_base;
  check(avio_open_dyn_buf(&format->pb), "opening the output buffer");
  check(avformat_write_header(format, nullptr), "writing the header");

  AVFrame* picture = av_frame_alloc();
  picture->format = encoder->pix_fmt;
  picture->width = width;
  picture->height = height;
  check(av_frame_get_buffer(picture, 0), "allocating a frame");
  AVPacket* packet = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(encoder, packet) == 0) {
      // Writing the header may change the stream's time base. WebM counts milliseconds, so at 24
      // fps picture 1 lands at 42.
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(format, packet), "writing a packet");
    }
  };
  for (int i = 0; i < count; ++i) {
    // The encoder may still hold the last picture's buffer; this gives a fresh one if so.
    check(av_frame_make_writable(picture), "reusing a frame");
    fillYuv(picture, *frame(i));
    picture->pts = i;
    check(avcodec_send_frame(encoder, picture), "encoding a frame");
    drain();
  }
  // A null frame starts draining, which releases delayed packets; no picture can follow.
  check(avcodec_send_frame(encoder, nullptr), "flushing the encoder");
  drain();
  check(av_write_trailer(format), "writing the trailer");

  uint8_t* bytes = nullptr;
  // Hands over ownership of the bytes, hence the av_free after the copy.
  int size = avio_close_dyn_buf(format->pb, &bytes);
  format->pb = nullptr;
  std::vector<uint8_t> out(bytes, bytes + size);
  av_free(bytes);
  av_packet_free(&packet);
  av_frame_free(&picture);
  avcodec_free_context(&encoder);
  avformat_free_context(format);
  return out;
}

}  // namespace assetpack

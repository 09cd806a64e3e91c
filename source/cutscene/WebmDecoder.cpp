/*
 * Turns the packets of a WebM file into ARGB pictures of one fixed size. open builds the chain of
 * demuxer, decoder, frame and packet; next then feeds packets to the decoder until receive gets a
 * picture out and converts it. At the end of the file draining_ switches next to emptying the
 * decoder. close releases the whole chain and serves the destructor, a failed open and a rewind
 * that cannot seek.
 */
#include "source/cutscene/WebmDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "runtime/Error.h"

namespace beatwick {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw rt::Error("Cannot play video \"" + path + "\": " + what);
}

}  // namespace

WebmDecoder::WebmDecoder(const std::string& path) : path_(path) {
  try {
    open();
  } catch (...) {
    // The destructor does not run when a constructor throws, so whatever open had already made is
    // released here.
    close();
    throw;
  }
}

WebmDecoder::~WebmDecoder() { close(); }

void WebmDecoder::open() {
  // Failures reach the caller as errors naming the file: the libraries' own
  // console lines would only repeat them.
  av_log_set_level(AV_LOG_QUIET);
  // Read as WebM only: no other demuxer gets to guess at the file.
  const AVInputFormat* webm = av_find_input_format("webm");
  if (avformat_open_input(&format_, path_.c_str(), webm, nullptr) < 0) fail(path_, "the file cannot be opened");
  if (avformat_find_stream_info(format_, nullptr) < 0) fail(path_, "the file is not a readable video");
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) fail(path_, "no video stream that can be decoded");
  AVStream* stream = format_->streams[stream_];
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0) fail(path_, "bad stream parameters");
  codec_->thread_count = 2;
  if (avcodec_open2(codec_, decoder, nullptr) < 0) fail(path_, "the decoder does not open");
  width_ = codec_->width;
  height_ = codec_->height;
  // Callers size their buffers from these values. The limit keeps a picture at or below 16384 ×
  // 16384 × 4 bytes, which is 1 GiB.
  if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) fail(path_, "unusable picture size");
  const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
  // A rate of 30000/1001 becomes about 29.97; without a usable rate the default of 24 stays.
  if (rate.num > 0 && rate.den > 0) frameRate_ = av_q2d(rate);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) fail(path_, "out of memory");
}

// Works on a half-opened decoder and may run twice: the calls accept null, and those taking an
// address also clear the pointer. sws_freeContext does not, hence the line after it.
void WebmDecoder::close() {
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

// False means that no picture came out, whether the decoder wants more packets, is empty or
// failed; next decides what follows.
bool WebmDecoder::receive(uint32_t* argb) {
  if (avcodec_receive_frame(codec_, frame_) < 0) return false;
  // The scaler is reused while the frame's size and format stay the same. A frame of another size
  // is scaled to width_ × height_, so it still fits the caller's buffer.
  scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                 width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    av_frame_unref(frame_);
    return false;
  }
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine: straight ARGB.
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(argb), nullptr, nullptr, nullptr};
  int strides[4] = {width_ * 4, 0, 0, 0};
  sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
  av_frame_unref(frame_);
  return true;
}

bool WebmDecoder::next(uint32_t* argb) {
  while (true) {
    // One packet may give no picture or several, so the decoder is emptied before it is fed again.
    if (receive(argb)) return true;
    if (draining_) return false;
    const int read = av_read_frame(format_, packet_);
    if (read < 0) {
      // End of the file: flush the pictures the decoder still holds.
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    // Packets of other streams, such as audio, are dropped. Each packet read must be released
    // before the next read.
    if (packet_->stream_index == stream_ && avcodec_send_packet(codec_, packet_) < 0) {
      av_packet_unref(packet_);
      return false;
    }
    av_packet_unref(packet_);
  }
}

void WebmDecoder::rewind() {
  draining_ = false;
  if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) >= 0) {
    // Drops pictures from the old position and ends draining; a drained decoder takes no new
    // packets until it is flushed.
    avcodec_flush_buffers(codec_);
    return;
  }
  // A stream that cannot seek is opened again from its start.
  close();
  open();
}

}  // namespace beatwick

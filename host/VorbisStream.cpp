#include "host/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "runtime/Error.h"

namespace host {

// The decoder and the read cursor over the in-memory data.
struct VorbisStream::Reader {
  OggVorbis_File file{};
  const std::vector<uint8_t>* data = nullptr;
  size_t cursor = 0;
  bool open = false;
};

namespace {

size_t readBytes(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<VorbisStream::Reader*>(source);
  size_t wanted = size * count;
  size_t left = r->data->size() - r->cursor;
  size_t n = std::min(wanted, left);
  if (n == 0) return 0;
  std::memcpy(out, r->data->data() + r->cursor, n);
  r->cursor += n;
  return size ? n / size : 0;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<VorbisStream::Reader*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(r->cursor)
                                                               : static_cast<int64_t>(r->data->size());
  int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(r->data->size())) return -1;
  r->cursor = static_cast<size_t>(target);
  return 0;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<VorbisStream::Reader*>(source)->cursor); }

}  // namespace

VorbisStream::VorbisStream(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& origin)
    : bytes_(std::move(bytes)), reader_(std::make_unique<Reader>()) {
  reader_->data = bytes_.get();
  ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
  if (ov_open_callbacks(reader_.get(), &reader_->file, nullptr, 0, callbacks) != 0) {
    throw rt::Error("Cannot decode sound " + origin + ": not Ogg Vorbis data");
  }
  reader_->open = true;
  try {
    readFormat(origin);
    prepareDecoder(origin);
  } catch (...) {
    // The destructor does not run for a constructor that throws.
    ov_clear(&reader_->file);
    reader_->open = false;
    throw;
  }
}

void VorbisStream::readFormat(const std::string& origin) {
  // The decoder divides by the rate and sizes its work by the channels, so
  // a damaged header is refused here rather than handed on.
  const vorbis_info* info = ov_info(&reader_->file, -1);
  if (!info) throw rt::Error("Cannot decode sound " + origin + ": it has no stream header");
  if (info->channels < 1 || info->channels > 2) {
    throw rt::Error("Cannot play sound " + origin + ": only mono and stereo are supported (it has " +
                    std::to_string(info->channels) + " channels)");
  }
  if (info->rate < kMinRate || info->rate > kMaxRate) {
    throw rt::Error("Cannot play sound " + origin + ": its sample rate " + std::to_string(info->rate) +
                    " Hz is outside " + std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz");
  }
  channels_ = info->channels;
  sampleRate_ = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&reader_->file, -1);
  frameCount_ = total < 0 ? 0 : total;
}

void VorbisStream::prepareDecoder(const std::string& origin) {
  // The decoder builds its tables from the setup header on first use. When a
  // damaged codebook makes that fail, it keeps the half-built tables and the
  // next call divides by zero (SIGFPE), so the tables are built here, once,
  // and a stream whose setup cannot be used is refused before anything else
  // touches it.
  if (ov_pcm_seek(&reader_->file, 0) != 0) {
    throw rt::Error("Cannot decode sound " + origin + ": its setup header is damaged");
  }
}

VorbisStream::~VorbisStream() {
  if (reader_ && reader_->open) ov_clear(&reader_->file);
}

int VorbisStream::read(int16_t* out, int frames) {
  if (failed_) return 0;
  int written = 0;
  char* target = reinterpret_cast<char*>(out);
  int bytesWanted = frames * channels_ * 2;
  while (written < bytesWanted) {
    int section = 0;
    long n = ov_read(&reader_->file, target + written, bytesWanted - written, 0, 2, 1, &section);
    // A damaged page (negative result) is skipped; the rest still plays.
    if (n == OV_HOLE) continue;
    if (n < 0) failed_ = true;  // the decoder must not be called again (see prepareDecoder)
    if (n <= 0) break;
    written += static_cast<int>(n);
  }
  return written / (channels_ * 2);
}

void VorbisStream::seekFrame(int64_t frame) {
  if (failed_) return;
  frame = std::clamp<int64_t>(frame, 0, frameCount_);
  const int result = ov_pcm_seek(&reader_->file, frame);
  if (result != 0 && result != OV_HOLE) failed_ = true;
}

std::string VorbisStream::comment(const std::string& key) const {
  vorbis_comment* comments = ov_comment(&reader_->file, -1);
  if (!comments) return "";
  char* value = vorbis_comment_query(comments, key.c_str(), 0);
  return value ? value : "";
}

}  // namespace host

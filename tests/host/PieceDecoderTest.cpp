#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "OggFixture.h"
#include "host/AudioBuffer.h"
#include "host/PcmReader.h"
#include "host/PieceDecoder.h"

namespace {

constexpr int kPieceFrames = 4096;

struct TakenPiece {
  int64_t startFrame;
  std::vector<int16_t> samples;
  bool operator==(const TakenPiece&) const = default;
};

// The next piece, waiting for the decoding thread as long as it takes (it
// always gets there: nothing here depends on how fast). Null at the end.
host::PieceDecoder::Piece* nextPiece(host::PieceDecoder& decoder) {
  for (;;) {
    if (host::PieceDecoder::Piece* piece = decoder.front()) return piece;
    if (decoder.finished()) return nullptr;
    std::this_thread::yield();
  }
}

TakenPiece take(host::PieceDecoder& decoder, int channels) {
  host::PieceDecoder::Piece* piece = nextPiece(decoder);
  if (!piece) return {-1, {}};
  TakenPiece taken{piece->startFrame,
                   std::vector<int16_t>(piece->samples.begin(), piece->samples.begin() + piece->frames * channels)};
  decoder.pop();
  return taken;
}

std::vector<TakenPiece> takeAll(host::PieceDecoder& decoder, int channels) {
  std::vector<TakenPiece> pieces;
  for (TakenPiece piece = take(decoder, channels); piece.startFrame >= 0; piece = take(decoder, channels)) {
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// What a playback from `startFrame` with `loops` replays reads, piece by
// piece, on the calling thread.
std::vector<TakenPiece> readOnCaller(const rt::Ref<host::AudioBuffer>& buffer, int64_t startFrame, int loops) {
  host::PcmReader reader(buffer);
  reader.start(startFrame, loops);
  std::vector<TakenPiece> pieces;
  std::vector<int16_t> samples(static_cast<size_t>(kPieceFrames) * buffer->channels());
  int64_t pieceStart = 0;
  while (int frames = reader.read(samples.data(), kPieceFrames, pieceStart)) {
    pieces.push_back({pieceStart, std::vector<int16_t>(samples.begin(), samples.begin() + frames * buffer->channels())});
  }
  return pieces;
}

struct StartCase {
  int64_t startFrame;
  int loops;
};

// Starts from the beginning, within, with replays, and at the very end.
constexpr StartCase kStarts[] = {{0, 0}, {30000, 1}, {5, 2}, {88200, 3}};

TEST(PieceDecoderTest, PiecesDecodedAheadAreThePiecesThePlaybackWouldReadItself) {
  for (bool streamed : {true, false}) {
    auto buffer = host::AudioBuffer::fromOgg(hosttest::makeOggTone(2.0), "tone", streamed);
    host::PieceDecoder decoder(buffer, kPieceFrames);
    EXPECT_EQ(decoder.decodesOnThread(), streamed);
    // One decoder, started over for each case: no piece of an earlier start
    // comes after a new one.
    for (const StartCase& c : kStarts) {
      SCOPED_TRACE(std::string(streamed ? "streamed" : "decoded") + " from " + std::to_string(c.startFrame));
      decoder.start(c.startFrame, c.loops);
      const std::vector<TakenPiece> expected = readOnCaller(buffer, c.startFrame, c.loops);
      EXPECT_EQ(takeAll(decoder, buffer->channels()), expected);
      EXPECT_TRUE(decoder.finished());
      EXPECT_EQ(expected.empty(), c.startFrame >= buffer->frameCount());
    }
  }
}

TEST(PieceDecoderTest, AStartOverWhileDecodingAheadDropsTheOldPiecesAndEndsOnlyWhenAllAreTaken) {
  auto buffer = host::AudioBuffer::fromOgg(hosttest::makeOggTone(3.0), "tone", true);
  host::PieceDecoder decoder(buffer, kPieceFrames);
  decoder.start(0, 0);
  // The opening pieces are there at once, without waiting for the thread.
  for (int i = 0; i < host::PieceDecoder::kAhead; ++i) {
    ASSERT_NE(decoder.front(), nullptr) << "piece " << i;
    EXPECT_EQ(decoder.front()->startFrame, int64_t(i) * kPieceFrames);
    decoder.pop();
  }
  take(decoder, 2);  // the thread is decoding ahead now
  decoder.start(100000, 0);
  EXPECT_EQ(take(decoder, 2).startFrame, 100000);
  // Not finished while pieces wait to be taken, even once the thread reached the end.
  const std::vector<TakenPiece> rest = takeAll(decoder, 2);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.front().startFrame, 100000 + kPieceFrames);
  EXPECT_EQ(rest.back().startFrame + static_cast<int64_t>(rest.back().samples.size() / 2), buffer->frameCount());
  EXPECT_TRUE(decoder.finished());
  // Halted and started again, then dropped while its thread decodes ahead.
  decoder.halt();
  decoder.start(0, 5);
  EXPECT_FALSE(decoder.finished());
}

}  // namespace

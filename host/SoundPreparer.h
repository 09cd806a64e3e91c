#pragma once
// Reads and checks sound assets on a thread of its own ahead of their use: a
// song's tracks are read while the screen before it fades out, and the play's
// set-up takes them ready instead of reading them in its frame.
//
// As with pictures (ImagePreparer), only plain data crosses threads: the main
// thread resolves each asset to its checked file before the job starts, a job
// reads and decodes into a slot of its own (Preparations), and the main
// thread takes the result out. Every member is for the main thread only.
#include <cstddef>
#include <optional>
#include <string>

#include "host/AssetFile.h"
#include "host/AudioBuffer.h"
#include "host/Preparations.h"

namespace host {

class SoundPreparer {
 public:
  // Sounds held prepared at once; preparing one more lets the oldest go (a
  // song's tracks held for a screen that never came would otherwise stay).
  static constexpr std::size_t MOST_PREPARED = 4;

  explicit SoundPreparer(int threadCount = 1) : jobs_(threadCount) {}

  // Starts reading `file` and decoding it as `keeping` says, under `key`,
  // unless that key is prepared already.
  void prepare(const std::string& key, AssetFile file, AudioBuffer::Keeping keeping);
  // Under way or finished, and not yet taken or dropped.
  bool isPrepared(const std::string& key) const { return jobs_.isPrepared(key); }
  // Prepared, and its read and decode over (failed ones too).
  bool isFinished(const std::string& key) const { return jobs_.isFinished(key); }
  std::size_t count() const { return jobs_.count(); }
  // Takes the prepared sound out; a job still running is waited for, one not
  // yet started is done here. Nothing when `key` was not prepared. Throws
  // rt::Error with the message reading it would have given when reading or
  // decoding failed. Either way the key is no longer prepared.
  std::optional<DecodedAudio> take(const std::string& key) { return jobs_.take(key); }
  // Forgets one key or all; a job under way finishes and its result is dropped.
  void drop(const std::string& key) { jobs_.drop(key); }
  void clear() { jobs_.clear(); }

 private:
  Preparations<DecodedAudio> jobs_;
};

}  // namespace host

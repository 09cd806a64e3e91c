#pragma once
// Reads and decodes image assets on threads of its own ahead of their use: a
// screen that knows what the next one will show starts it while the player
// still looks at this one, and the next screen takes the pixels ready.
//
// Only plain data crosses threads: the main thread resolves each id to its
// checked file (AssetFile) before the job starts, a job reads and decodes
// into a slot of its own, and the main thread takes the finished words out
// under the slot's lock (Preparations). No asset library, reference-counted object or
// diagnostic line is touched off the main thread. Every other member is for
// the main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Preparations.h"

namespace host {

// A decoded picture: straight-alpha words 0xAARRGGBB, row by row, top row first.
struct ArgbPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

class ImagePreparer {
 public:
  explicit ImagePreparer(int threadCount = 2);
  // Drops the jobs not yet started and waits for the ones running.
  ~ImagePreparer();
  ImagePreparer(const ImagePreparer&) = delete;
  ImagePreparer& operator=(const ImagePreparer&) = delete;

  // Starts reading and decoding the image asset `id` ("library:path"), unless
  // it is prepared already. An id no library lists as an image is left alone
  // (its load reports it as before). A file that cannot be reached is kept as
  // a failure, so `take` gives the error its load would give.
  void prepare(const std::string& id);
  // Under way or finished, and not yet taken or dropped.
  bool isPrepared(const std::string& id) const;
  // The ids whose read and decode have finished (failed ones included), in
  // the order they were prepared.
  std::vector<std::string> finishedIds() const;
  // Takes the prepared picture out; a job still running is waited for, one
  // not yet started is done here. Nothing when `id` was not prepared. Throws
  // rt::Error with the message its load would have given when reading or
  // decoding failed. Either way the id is no longer prepared.
  std::optional<ArgbPixels> take(const std::string& id);
  // Forgets one id or all; a job under way finishes and its result is dropped.
  void drop(const std::string& id);
  void clear();

 private:
  Preparations<ArgbPixels> jobs_;
};

}  // namespace host

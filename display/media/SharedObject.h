#pragma once
// A named, persistent object of data: what the game saves between runs.
//
// `getLocal` gives the one object for a name and local path, holding what
// the last flush of an earlier run wrote (an empty object when nothing was
// stored). `data` is changed in place by the caller; `flush` writes it
// atomically as JSON, so a crash mid-write leaves the previous save intact.
// A stored file that cannot be read back (damaged, not an object) is set
// aside next to the original and reported on standard output; the game
// starts from the entries that can still be read (rt::JsonSalvage: an entry
// with ill-formed text is left out, a file cut short keeps what came before
// the cut) instead of failing, and from empty data when nothing can be.
#include <map>
#include <string>

#include "display/events/EventDispatcher.h"
#include "display/media/SharedObjectFlushStatus.h"
#include "runtime/AnonObject.h"
#include "runtime/Dynamic.h"

namespace display {

class SharedObject : public EventDispatcher {
 public:
  SharedObject(std::string name, std::string path);

  // Throws rt::Error for a refused name (empty, or with a space, "/", "\",
  // "..", or any of ~ % & ; : " ' , < > ? #) or local path.
  static rt::Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "");
  // Forgets every object handed out, so the next getLocal reads from disk
  // again (as a new run would).
  static void closeAll();

  rt::Ref<rt::AnonObject> data;

  const std::string& name() const { return name_; }
  // The file the data is stored in.
  const std::string& path() const { return path_; }
  // Where the last damaged file was moved to ("" when none).
  const std::string& setAsidePath() const { return setAsidePath_; }

  // Writes `data`. Throws rt::Error when it cannot be encoded (a function,
  // a cycle) or written; the stored copy is then unchanged.
  SharedObjectFlushStatus flush(int minDiskSpace = 0);
  // Empties `data` and deletes the stored copy.
  void clear();
  // Size in bytes of `data` as it would be written.
  int size() const;

 private:
  void readStored();
  // Takes what can be read of damaged stored text into `data`; says what it kept.
  std::string keepReadableEntries(const std::string& stored);

  std::string name_;
  std::string path_;
  std::string setAsidePath_;
};

}  // namespace display

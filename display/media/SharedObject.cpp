/*
 * Keeps one live object per storage path and moves its data to and from the local store as JSON.
 * getLocal returns the object already open for a path, or makes one and fills it through
 * readStored. Text that fails to parse or decode, or holds no object, is set aside, and
 * keepReadableEntries takes over what it can. Changes to data stay in memory until flush writes
 * them.
 */
#include "display/media/SharedObject.h"

#include "display/media/StoredValueCodec.h"
#include "host/LocalStore.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/JsonSalvage.h"
#include "runtime/Trace.h"

namespace display {

namespace {

// Holds a strong reference to each object, so they outlive their callers' references until
// closeAll.
std::map<std::string, rt::Ref<SharedObject>>& openObjects() {
  static std::map<std::string, rt::Ref<SharedObject>> objects;
  return objects;
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string path)
    : data(rt::make<rt::AnonObject>()), name_(std::move(name)), path_(std::move(path)) {}

rt::Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath) {
  std::string path = host::LocalStore::pathFor(name, localPath);
  auto& objects = openObjects();
  auto it = objects.find(path);
  // A second caller shares the same instance, and so sees changes not yet flushed.
  if (it != objects.end()) return it->second;
  auto object = rt::make<SharedObject>(name, path);
  // Read before it is registered: if this throws, the map gains no half-loaded object.
  object->readStored();
  objects[path] = object;
  return object;
}

// Callers still holding an object keep it, but a later getLocal for its path makes a separate one.
void SharedObject::closeAll() { openObjects().clear(); }

void SharedObject::readStored() {
  std::optional<std::string> stored = host::LocalStore::read(path_);
  // With nothing stored, the empty object from the constructor stays.
  if (!stored) return;
  std::string problem;
  try {
    rt::Dynamic value = StoredValueCodec::decode(rt::Json::parse(*stored));
    if (value.isObject()) {
      data = value.asObject();
      return;
    }
    problem = "it does not hold an object";
  } catch (const rt::Error& e) {
    problem = e.message();
  }
  // The damaged file is kept as it was for recovery by hand; the game goes
  // on with every entry that can still be read.
  setAsidePath_ = host::LocalStore::setAside(path_);
  // Works from the text already in memory, as the file has been moved away by now.
  const std::string kept = keepReadableEntries(*stored);
  RT_TRACE("Save data \"" + name_ + "\" could not be read (" + problem + "); it was moved to " + setAsidePath_ +
           " and " + kept);
}

std::string SharedObject::keepReadableEntries(const std::string& stored) {
  rt::JsonSalvage::Result salvage = rt::JsonSalvage::read(stored);
  rt::Dynamic value = StoredValueCodec::decode(salvage.value);
  if (!value.isObject()) return "starts empty";
  data = value.asObject();
  const size_t entries = data->size();
  std::string kept = entries == 0   ? std::string("starts empty")
                     : entries == 1 ? std::string("starts with the 1 entry that could be read")
                                    : "starts with the " + std::to_string(entries) + " entries that could be read";
  if (salvage.droppedCount > 0) {
    kept += "; left out: ";
    for (size_t i = 0; i < salvage.dropped.size(); ++i) kept += (i ? ", " : "") + salvage.dropped[i];
    // The list of names can be shorter than the count: 12 dropped with 10 named ends in "and 2
    // more".
    if (salvage.droppedCount > salvage.dropped.size()) {
      kept += " and " + std::to_string(salvage.droppedCount - salvage.dropped.size()) + " more";
    }
  }
  if (salvage.skippedCount > 0) {
    kept += "; unreadable text passed over at ";
    for (size_t i = 0; i < salvage.skipped.size(); ++i) kept += (i ? ", " : "") + salvage.skipped[i];
    if (salvage.skippedCount > salvage.skipped.size()) {
      kept += " and " + std::to_string(salvage.skippedCount - salvage.skipped.size()) + " more places";
    }
  }
  // The first five characters are cut because the message supplies its own "line "; a shorter
  // non-empty value would make substr throw.
  if (!salvage.stoppedAt.empty()) kept += "; nothing after line " + salvage.stoppedAt.substr(5);
  return kept;
}

SharedObjectFlushStatus SharedObject::flush(int minDiskSpace) {
  // data is public and may have been set to null; that is saved as an empty object.
  if (!data) data = rt::make<rt::AnonObject>();
  // The whole text is built before the store is touched, so data that can't be encoded leaves the
  // stored copy as it was.
  std::string text = rt::Json::stringify(StoredValueCodec::encode(rt::Dynamic(data)));
  host::LocalStore::write(path_, text);
  return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
  // A new object replaces the old one, so a reference taken to data earlier keeps the old entries
  // and no longer affects what is saved.
  data = rt::make<rt::AnonObject>();
  host::LocalStore::remove(path_);
}

// Encodes everything anew on each call, so the cost grows with the data.
int SharedObject::size() const { return static_cast<int>(rt::Json::stringify(StoredValueCodec::encode(rt::Dynamic(data))).size()); }

}  // namespace display

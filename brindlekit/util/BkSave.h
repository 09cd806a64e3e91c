#pragma once
// A named, persistent key-value object: settings, key bindings, scores and
// the chart editor's autosave live in its `data`, which callers change in
// place and write back with flush. Bound to one object of the platform's
// local store, which writes atomically and refuses names that could reach
// outside its folder (so a name taken from data cannot escape it).
#include <functional>
#include <optional>
#include <string>

#include "brindlekit/util/BkSaveStatus.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "display/media/SharedObject.h"
#include "runtime/AnonObject.h"

namespace brindlekit {

class BkSave : public rt::Object, public IBkDestroyable {
 public:
  using CompletionFunction = std::function<void(bool)>;

  // The engine's own store (volume and mute), bound by the game object until
  // a game binds its own.
  static constexpr const char* ENGINE_NAME = "brindlekit";

  // Unbinds whatever was bound, then binds to the store object of `name`
  // under the local path. False (and unbound) when the store refuses them.
  bool bind(const std::string& name, const std::optional<std::string>& path = std::nullopt);
  // Writes `data`; the function, if any, gets whether it succeeded. The
  // minimum file size has no effect. False at once when unbound. A write
  // that fails leaves the stored copy as it was and `data` as it is, and is
  // reported once (until a write succeeds again).
  bool flush(int minFileSize = 0, CompletionFunction onComplete = nullptr);
  // Flushes, then unbinds.
  bool close(int minFileSize = 0, CompletionFunction onComplete = nullptr);
  // Empties `data` and deletes the stored copy; stays bound.
  bool erase();
  bool onDone(BkSaveStatus status);
  bool checkBinding() const { return static_cast<bool>(_sharedObject); }
  // Unbinds without writing or deleting anything.
  void destroy() override;

  rt::Ref<rt::AnonObject> data;
  std::optional<std::string> name;
  std::optional<std::string> path;
  rt::Ref<display::SharedObject> _sharedObject;
  CompletionFunction _onComplete;
  bool _closeRequested = false;

 private:
  void reportWriteFailure(const std::string& reason);

  bool _writeFailureReported = false;
};

}  // namespace brindlekit

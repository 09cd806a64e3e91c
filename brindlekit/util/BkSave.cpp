#include "brindlekit/util/BkSave.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace brindlekit {

bool BkSave::bind(const std::string& saveName, const std::optional<std::string>& localPath) {
  destroy();
  name = saveName;
  path = localPath;
  try {
    _sharedObject = display::SharedObject::getLocal(saveName, localPath.value_or(""));
  } catch (const rt::Error&) {
    destroy();
    return false;
  }
  data = _sharedObject->data;
  return true;
}

bool BkSave::flush(int, CompletionFunction onComplete) {
  if (!checkBinding()) return false;
  _onComplete = std::move(onComplete);
  // A caller that replaced `data` with a new object still gets it written.
  if (data) _sharedObject->data = data;
  BkSaveStatus status = BkSaveStatus::ERROR;
  try {
    status = _sharedObject->flush() == display::SharedObjectFlushStatus::FLUSHED
                 ? BkSaveStatus::SUCCESS
                 : BkSaveStatus::PENDING;
    _writeFailureReported = false;
  } catch (const rt::Error& error) {
    status = BkSaveStatus::ERROR;
    reportWriteFailure(error.message());
  }
  return onDone(status);
}

void BkSave::reportWriteFailure(const std::string& reason) {
  // A full disk fails every flush (the options menu flushes every frame):
  // one line until a write succeeds again. `data` keeps the changes, so the
  // next flush writes them.
  if (_writeFailureReported) return;
  _writeFailureReported = true;
  RT_TRACE("The save \"" + name.value_or("") + "\" could not be written (" + reason +
           "); the changes are kept and will be written at the next save");
}

bool BkSave::close(int minFileSize, CompletionFunction onComplete) {
  _closeRequested = true;
  return flush(minFileSize, std::move(onComplete));
}

bool BkSave::erase() {
  if (!checkBinding()) return false;
  _sharedObject->clear();
  data = _sharedObject->data;
  return true;
}

bool BkSave::onDone(BkSaveStatus status) {
  const bool success = status == BkSaveStatus::SUCCESS;
  if (_onComplete) {
    CompletionFunction callback = _onComplete;  // it may bind or close this save
    callback(success);
  }
  if (_closeRequested) destroy();
  return success;
}

void BkSave::destroy() {
  _sharedObject = nullptr;
  name.reset();
  path.reset();
  data = nullptr;
  _onComplete = nullptr;
  _closeRequested = false;
  _writeFailureReported = false;
}

}  // namespace brindlekit

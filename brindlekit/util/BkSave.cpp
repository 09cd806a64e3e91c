#include "brindlekit/util/BkSave.h"

#include "runtime/Error.h"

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
  } catch (const rt::Error&) {
    status = BkSaveStatus::ERROR;
  }
  return onDone(status);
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
}

}  // namespace brindlekit

#pragma once
// The platform's file-save dialog: asks the user where to save `text`
// (suggesting a file name), writes it there atomically and reports the
// outcome as one event on the main thread, through the application's event
// queue; the frame loop never waits for it. Ways of asking, in order: the
// desktop's file-chooser portal, then "zenity" or "kdialog"; with none of
// them the outcome is "ioError" and one log line for the run says why.
//
// One dialog per object. Dropping the object while the dialog is open closes
// the dialog and reports nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/EventQueue.h"
#include "host/FileSaveOutcome.h"
#include "runtime/Object.h"

namespace host {

class FileSaveDialog : public rt::Object {
 public:
  using Listener = std::function<void(const FileSaveOutcome&)>;

  // Outcomes are posted to `events` (the running application's queue when none is given).
  explicit FileSaveDialog(EventQueue* events = nullptr);
  ~FileSaveDialog() override;

  // Starts the dialog; false (and nothing started) when one is already open
  // or there is no event queue to report to.
  bool save(std::string text, std::string suggestedName, Listener listener);
  bool isOpen() const { return worker_.joinable() && !finished_->load(); }

  // A suggested name as a plain file name: folder separators and control characters become "_".
  static std::string plainFileName(const std::string& name);

 private:
  static FileSaveOutcome run(const std::string& text, const std::string& suggestedName,
                             const std::atomic<bool>& stop, bool& noDialog);
  static FileSaveOutcome write(const std::string& path, const std::string& text);
  void stopWorker();

  EventQueue* events_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> finished_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace host

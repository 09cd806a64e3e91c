/*
 * Runs a save dialog on a worker thread and brings its outcome back through the event queue. save
 * starts the worker; run asks the portal, then a helper program, and writes the text once a path
 * is chosen. The task posted at the end marks the dialog finished and calls the listener on the
 * thread that drains the queue. The worker and that task share ownership of the stop and finished
 * flags, so the task can still run after the object is gone.
 */
#include "host/FileSaveDialog.h"

#include "host/Application.h"
#include "host/CommandFileChooser.h"
#include "host/PortalFileChooser.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Trace.h"

namespace host {

namespace {

constexpr const char* kTitle = "Save";

// Said once per run: a desktop without any save dialog stays that way.
std::atomic<bool> noDialogReported{false};

void reportNoDialogOnce(const std::string& reason) {
  if (noDialogReported.exchange(true)) return;
  RT_TRACE("No file-save dialog: " + reason);
}

FileSaveOutcome outcomeOf(const FileChooserAnswer& answer) {
  switch (answer.kind) {
    case FileChooserAnswer::Kind::Cancelled:
      return {FileSaveOutcome::CANCEL, {}, {}};
    case FileChooserAnswer::Kind::Chosen:
      return {FileSaveOutcome::COMPLETE, answer.path, {}};
    // Failed and Unavailable both end as an error that carries the answer's reason.
    default:
      return {FileSaveOutcome::IO_ERROR, {}, answer.reason};
  }
}

}  // namespace

FileSaveDialog::FileSaveDialog(EventQueue* events) : events_(events) {
  if (!events_ && Application::current()) events_ = &Application::current()->eventQueue();
}

FileSaveDialog::~FileSaveDialog() { stopWorker(); }

void FileSaveDialog::stopWorker() {
  // The flag goes up before the join: it is what the chooser is given to stop on, and it also
  // silences an outcome already queued.
  stop_->store(true);
  if (worker_.joinable()) worker_.join();
}

std::string FileSaveDialog::plainFileName(const std::string& name) {
  std::string plain = name;
  for (char& c : plain) {
    // The cast keeps UTF-8 bytes from 0x80 up: as negative chars they would count as below 0x20
    // and be replaced. "a/b" becomes "a_b".
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  return plain;
}

bool FileSaveDialog::save(std::string text, std::string suggestedName, Listener listener) {
  if (!events_ || isOpen()) return false;
  // The last worker has posted its outcome but is still joinable, and assigning over a joinable
  // std::thread terminates the program.
  if (worker_.joinable()) worker_.join();
  finished_->store(false);
  EventQueue* events = events_;
  worker_ = std::thread([events, stop = stop_, finished = finished_, text = std::move(text),
                         name = plainFileName(suggestedName), listener = std::move(listener)]() mutable {
    bool noDialog = false;
    FileSaveOutcome outcome = run(text, name, *stop, noDialog);
    // The listener and what it holds belong to the main thread: handed over, never run or dropped here.
    events->post([stop, finished, outcome = std::move(outcome), noDialog, listener = std::move(listener)] {
      // Set here rather than in the worker, so isOpen stays true until the outcome is taken from
      // the queue.
      finished->store(true);
      if (noDialog) reportNoDialogOnce(outcome.reason);
      if (!stop->load() && listener) listener(outcome);
    });
  });
  return true;
}

FileSaveOutcome FileSaveDialog::run(const std::string& text, const std::string& suggestedName,
                                    const std::atomic<bool>& stop, bool& noDialog) {
  std::string portalReason = "no session bus";
  const std::string bus = PortalFileChooser::sessionBusAddress();
  if (!bus.empty()) {
    FileChooserAnswer answer = PortalFileChooser::choose(bus, kTitle, suggestedName, stop);
    // Only an unavailable portal leads on to the helper; a cancel or an error is final, so the
    // user isn't asked twice.
    if (answer.kind != FileChooserAnswer::Kind::Unavailable) {
      FileSaveOutcome outcome = outcomeOf(answer);
      return outcome.type == FileSaveOutcome::COMPLETE ? write(outcome.path, text) : outcome;
    }
    portalReason = answer.reason;
  }
  const std::string helper = CommandFileChooser::findHelper();
  if (helper.empty()) {
    noDialog = true;
    return {FileSaveOutcome::IO_ERROR, {},
            "no desktop file-chooser portal answered (" + portalReason + ") and neither zenity nor kdialog is installed"};
  }
  FileSaveOutcome outcome = outcomeOf(CommandFileChooser::choose(helper, kTitle, suggestedName, stop));
  return outcome.type == FileSaveOutcome::COMPLETE ? write(outcome.path, text) : outcome;
}

FileSaveOutcome FileSaveDialog::write(const std::string& path, const std::string& text) {
  try {
    rt::File::saveContent(path, text);
  } catch (const rt::Error& error) {
    return {FileSaveOutcome::IO_ERROR, {}, error.message()};
  }
  return {FileSaveOutcome::COMPLETE, path, {}};
}

}  // namespace host

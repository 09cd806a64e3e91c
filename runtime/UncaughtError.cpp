/*
 * Turns an escaped exception into text, then into stderr output, an optional message box and an
 * exit code. The terminate handler and the header's run both end in report.
 */
#include "runtime/UncaughtError.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/Error.h"
#include "runtime/UserError.h"

namespace rt {

namespace {

UncaughtError::MessageBox messageBox = nullptr;

}  // namespace

void UncaughtError::setMessageBox(MessageBox box) noexcept { messageBox = box; }

std::string UncaughtError::describe(const std::exception& error) {
  // UserError derives from Error, so it must be tested first or its message would gain a file and
  // line.
  if (const auto* forTheUser = dynamic_cast<const UserError*>(&error)) return forTheUser->message();
  if (const auto* thrown = dynamic_cast<const Error*>(&error)) {
    return std::string(thrown->file()) + ":" + std::to_string(thrown->line()) + ": " + thrown->message();
  }
  return error.what();
}

std::string UncaughtError::describe(std::exception_ptr error) {
  try {
    // Rethrowing is how the type behind an exception_ptr is recovered; the pointer must not be
    // null, which report checks beforehand.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return describe(e);
  } catch (...) {
    return "unknown error";
  }
}

int UncaughtError::report(std::exception_ptr error) noexcept {
  std::string text;
  try {
    text = error ? describe(error) : "unknown error";
  } catch (...) {
    text = "unknown error";
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (messageBox) {
    try {
      messageBox("Error", text);
    } catch (...) {
      // The message is already on stderr; a failing box must not hide the exit code.
    }
  }
  return kExitCode;
}

void UncaughtError::installTerminateHandler() noexcept {
  std::set_terminate([] {
    report(std::current_exception());
    // A terminate handler must not return; _Exit ends the process without running destructors or
    // atexit handlers.
    std::_Exit(kExitCode);
  });
}

}  // namespace rt

#pragma once
// Raised before the process ends; a listener may cancel the exit.
namespace host {

struct ExitEvent {
  int code = 0;
  bool cancelled = false;

  void preventDefault() { cancelled = true; }
};

}  // namespace host

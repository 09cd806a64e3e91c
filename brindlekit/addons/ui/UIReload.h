#pragma once
// The rebuild of a screen's UI after a window resize waits a number of
// updates; a second resize before then starts the count again.
#include <cstdint>

namespace brindlekit {

struct UIReload {
  bool pending = false;
  int32_t countdown = 0;

  void request(int32_t updates) {
    countdown = updates;
    pending = true;
  }
  // Counts one update; true when the rebuild is due now.
  bool tick() {
    if (!pending || countdown <= 0) return false;
    return --countdown == 0;
  }
  void done() {
    pending = false;
    countdown = 0;
  }
};

}  // namespace brindlekit

#pragma once
// How a file-save dialog ended, as its outcome event: "complete" (the text is
// in the chosen file), "cancel" (nothing written) or "ioError" (nothing
// written; `reason` says why).
#include <string>

namespace host {

struct FileSaveOutcome {
  static inline const std::string COMPLETE = "complete";
  static inline const std::string CANCEL = "cancel";
  static inline const std::string IO_ERROR = "ioError";

  std::string type;
  std::string path;    // the file written ("complete" only)
  std::string reason;  // why nothing was written ("ioError" only)
};

}  // namespace host

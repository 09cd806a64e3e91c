#pragma once
// The save dialogs of the desktop's command-line helpers ("zenity", then
// "kdialog"), for desktops without the file-chooser portal. The helper is
// started without a shell, its arguments given one by one, so a suggested
// name is never read as a command. Blocking: runs on the dialog's thread.
#include <atomic>
#include <string>

#include "host/FileChooserAnswer.h"

namespace host {

class CommandFileChooser {
 public:
  // The first helper found on PATH, as a full path; "" when there is none.
  static std::string findHelper();

  static FileChooserAnswer choose(const std::string& helper, const std::string& title,
                                  const std::string& suggestedName, const std::atomic<bool>& stop);
};

}  // namespace host

/*
 * Ties the game to the folder of its own program: the folder is found, checked for the pack and
 * then made the working folder, with each failure raised as a UserError.
 */
#include "source/shell/PackFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/File.h"
#include "runtime/UserError.h"

namespace beatwick {

namespace fs = std::filesystem;

std::string PackFolder::executableFolder() {
  std::error_code error;
  // The link names the running program itself, so the result does not depend on the folder the
  // game was started from.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw rt::UserError("The game cannot find its own program file (" + error.message() + ").");
  return self.parent_path().string();
}

void PackFolder::require(const std::string& folder) {
  const std::string marker = (fs::path(folder) / MARKER).string();
  const int error = rt::File::openError(marker);
  // ENOTDIR arises when "manifest" is a file rather than a folder, which counts as a missing pack
  // too.
  if (error == ENOENT || error == ENOTDIR) {
    throw rt::UserError("The game's asset pack is missing: there is no " + std::string(MARKER) + " in " + folder +
                        ", the folder of the game's program. Build the game again, or put the \"manifest\" and "
                        "\"assets\" folders next to the program.");
  }
  if (error != 0) {
    throw rt::UserError("The game's asset pack cannot be read: " + rt::File::unreadableReason(marker) + ".");
  }
}

void PackFolder::enterBesideExecutable() {
  const std::string folder = executableFolder();
  // Checked before the working folder changes, so a missing pack leaves it as it was.
  require(folder);
  std::error_code error;
  fs::current_path(folder, error);
  if (error) throw rt::UserError("The game cannot open its folder " + folder + " (" + error.message() + ").");
}

}  // namespace beatwick

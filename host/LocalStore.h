#pragma once
// Where named stores of data live on disk and how their files are handled.
// One file per store name, "<root>/<local path>/<name>.json", under the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share, where ~ is
// $HOME or, when that is unset, the user's home folder from the system's
// user database; never the working folder) and the
// application's company and file name. Writes are atomic; a file that cannot
// be understood is set aside, never deleted, so the user's data can still be
// recovered by hand.
#include <optional>
#include <string>

namespace host {

class LocalStore {
 public:
  // The folder for the current application's stores (its "company" and
  // "file" meta entries), unless a root was set. Throws rt::UserError when
  // no data folder can be found.
  static std::string root();
  // Replaces the root (tests, portable installs); "" goes back to the default.
  static void setRoot(const std::string& root);
  static std::string defaultRoot(const std::string& company, const std::string& file);

  // Store names may not be empty nor longer than a file name can be, nor
  // contain a space, a path separator, "..", a control character or any of
  // ~ % & ; : " ' , < > ? #.
  static bool isValidName(const std::string& name);
  // The file of a store; throws rt::Error for a refused name or a local path
  // that is absolute or climbs out of the root.
  static std::string pathFor(const std::string& name, const std::string& localPath);

  // The file's content, or nothing when there is no file.
  static std::optional<std::string> read(const std::string& path);
  // Atomically replaces the file, creating its folder, and removes temporary
  // files an interrupted earlier write of it left behind; throws rt::Error.
  static void write(const std::string& path, const std::string& content);
  static void remove(const std::string& path);
  // Renames a damaged file out of the way, beside itself with the date and
  // time ("<path>.corrupt-2026-12-18-103000", then "...-1", "...-2" for more
  // in the same second), and returns the new name.
  static std::string setAside(const std::string& path);
};

}  // namespace host

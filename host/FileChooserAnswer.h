#pragma once
// What one way of asking the user for a file to save to came back with.
#include <string>

namespace host {

struct FileChooserAnswer {
  enum class Kind {
    Chosen,       // `path` is where to write
    Cancelled,    // the user closed the dialog without choosing
    Unavailable,  // this way of asking is not there; `reason` says why, the next one may be
    Failed,       // the dialog was there but ended in an error; `reason` says which
  };
  Kind kind = Kind::Unavailable;
  std::string path;
  std::string reason;

  static FileChooserAnswer chosen(std::string path) { return {Kind::Chosen, std::move(path), {}}; }
  static FileChooserAnswer cancelled() { return {Kind::Cancelled, {}, {}}; }
  static FileChooserAnswer unavailable(std::string reason) { return {Kind::Unavailable, {}, std::move(reason)}; }
  static FileChooserAnswer failed(std::string reason) { return {Kind::Failed, {}, std::move(reason)}; }
};

}  // namespace host

#pragma once
// What a save's flush achieved.
namespace brindlekit {

enum class BkSaveStatus {
  SUCCESS = 0,
  PENDING = 1,  // the store could not write now
  ERROR = 2,    // the store refused or failed the write
};

}  // namespace brindlekit

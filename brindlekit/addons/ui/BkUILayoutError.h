#pragma once
// A layout that cannot be loaded: the message names the layout file and the
// element, then what was wrong with it ("assets/xml/menu.xml: <button
// id="ok">: U.parseHex() unable to parse hex String zz"). what() is that
// whole message; reason() is the part after the element.
#include <string>

#include "runtime/Error.h"

namespace brindlekit {

class BkUILayoutError : public rt::Error {
 public:
  BkUILayoutError(const std::string& file, const std::string& element, const std::string& reason)
      : rt::Error((file.empty() ? std::string("layout") : file) + ": " + element + ": " + reason), reason_(reason) {}

  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

}  // namespace brindlekit

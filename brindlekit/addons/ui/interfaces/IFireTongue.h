#pragma once
// A localisation provider: texts by flag, and the font and size to use in
// place of a font name. The toolkit consults one only when it is supplied.
#include <cstdint>
#include <string>

namespace brindlekit {

class IFireTongue {
 public:
  virtual ~IFireTongue() = default;
  virtual std::string get(const std::string& flag, const std::string& context, bool safe) = 0;
  virtual std::string getFont(const std::string& name) = 0;
  virtual int32_t getFontSize(const std::string& name, int32_t size) = 0;
  virtual std::string locale() const = 0;
};

}  // namespace brindlekit

#pragma once
// Which fields of which class a tracker window shows, and which further
// classes it names.
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

namespace brindlekit {

class TrackerProfile : public rt::Object {
 public:
  TrackerProfile(const rt::ClassInfo* objectClass = nullptr,
                 std::optional<std::vector<std::string>> variables = std::nullopt,
                 std::optional<std::vector<const rt::ClassInfo*>> extensions = std::nullopt)
      : objectClass(objectClass), variables(std::move(variables)), extensions(std::move(extensions)) {}

  const rt::ClassInfo* objectClass;
  std::optional<std::vector<std::string>> variables;
  std::optional<std::vector<const rt::ClassInfo*>> extensions;

  // "(variables: … | extensions: …)".
  std::string toString() const;
};

}  // namespace brindlekit

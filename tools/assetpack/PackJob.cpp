/*
 * Translates pack kinds to and from their names by searching one table, so both directions agree.
 */
#include "tools/assetpack/PackJob.h"

namespace assetpack {

namespace {
struct KindName {
  PackKind kind;
  const char* name;
};
constexpr KindName kKinds[] = {{PackKind::Images, "images"},
                               {PackKind::Audio, "audio"},
                               {PackKind::Charts, "charts"},
                               {PackKind::Data, "data"},
                               {PackKind::Manifests, "manifests"},
                               {PackKind::Embedded, "embedded"}};
}  // namespace

const char* kindName(PackKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  // A kind without a row in kKinds ends up here, so a new PackKind needs a row too.
  return "?";
}

bool kindFromName(const std::string& name, PackKind& kind) {
  for (const KindName& k : kKinds) {
    if (name == k.name) {
      kind = k.kind;
      return true;
    }
  }
  // kind keeps the caller's value when the name is unknown.
  return false;
}

}  // namespace assetpack

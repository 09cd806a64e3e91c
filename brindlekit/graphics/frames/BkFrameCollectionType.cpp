/*
 * Gives each kind of frame collection a comparable value: five shared constants, plus USER values
 * that carry a name. byName() turns a constructor name and arguments into such a value, toString()
 * turns a value into text, and Hash lets values serve as hash map keys. A new plain kind needs an
 * entry in the enum, in the table of byName() and in the names of toString().
 */
#include "brindlekit/graphics/frames/BkFrameCollectionType.h"

#include <functional>

#include "runtime/Error.h"

namespace brindlekit {

const BkFrameCollectionType BkFrameCollectionType::IMAGE{Kind::IMAGE};
const BkFrameCollectionType BkFrameCollectionType::TILES{Kind::TILES};
const BkFrameCollectionType BkFrameCollectionType::ATLAS{Kind::ATLAS};
const BkFrameCollectionType BkFrameCollectionType::FONT{Kind::FONT};
const BkFrameCollectionType BkFrameCollectionType::FILTER{Kind::FILTER};

BkFrameCollectionType BkFrameCollectionType::USER(std::string name) {
  return BkFrameCollectionType(Kind::USER, std::move(name));
}

BkFrameCollectionType BkFrameCollectionType::byName(const std::string& name, const std::vector<std::string>& args) {
  struct Plain { const char* name; const BkFrameCollectionType* value; };
  static const Plain plain[] = {{"IMAGE", &IMAGE}, {"TILES", &TILES}, {"ATLAS", &ATLAS},
                                {"FONT", &FONT}, {"FILTER", &FILTER}};
  for (const Plain& p : plain) {
    if (name == p.name) {
      if (!args.empty()) throw rt::Error("Invalid number of constructor arguments for " + name);
      return *p.value;
    }
  }
  if (name == "USER") {
    if (args.size() != 1) throw rt::Error("Invalid number of constructor arguments for USER");
    return USER(args[0]);
  }
  throw rt::Error("No such constructor " + name);
}

std::string BkFrameCollectionType::toString() const {
  // Indexed by the Kind number, so the order must follow the enum: USER is 4 and comes before
  // FILTER, 5.
  static const char* names[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
  std::string text = names[index()];
  if (kind_ == Kind::USER) text += "(" + userName_ + ")";
  return text;
}

// Mixes the same two fields that operator== compares, so equal values hash alike.
size_t BkFrameCollectionType::Hash::operator()(const BkFrameCollectionType& t) const noexcept {
  return std::hash<std::string>()(t.userName_) * 31u + static_cast<size_t>(t.kind_);
}

}  // namespace brindlekit

#pragma once
// A named list of options entries: one category of the options menu.
#include <string>
#include <vector>

#include "source/options/Option.h"

namespace beatwick {

class OptionCategory : public rt::Object {
 public:
  using Options = std::vector<rt::Ref<Option>>;

  OptionCategory(std::string catName, Options options) : _options(std::move(options)), _name(std::move(catName)) {}

  const std::string& getName() const { return _name; }
  Options& getOptions() { return _options; }
  void addOption(const rt::Ref<Option>& opt) { _options.push_back(opt); }
  void removeOption(const rt::Ref<Option>& opt);

  Options _options;
  std::string _name = "New Category";
};

}  // namespace beatwick

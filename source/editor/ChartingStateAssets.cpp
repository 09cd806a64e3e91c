// The chart editor's Assets tab: drop-downs of the characters, the third
// character's versions, the stages and the note styles, read from the list
// files of the data folder, each writing its key of the chart.
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "host/AssetType.h"
#include "runtime/Std.h"
#include "source/editor/ChartingState.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

std::vector<std::string> listFile(const std::string& name) {
  return CoolUtil::coolTextFile(Paths::getPath("data/" + name + ".txt", host::AssetType::TEXT));
}

}  // namespace

void ChartingState::addAssetsUI(const rt::Ref<brindlekit::BkUI>& songTab) {
  // One list object for both players, as both drop-downs show the same characters.
  const std::vector<std::string> characters = listFile("characterList");
  const std::vector<std::string> duvVersions = listFile("duvVersionList");
  const std::vector<std::string> stages = listFile("stageList");
  const std::vector<std::string> noteStyles = listFile("noteStyleList");

  auto assetsTab = rt::make<brindlekit::BkUI>(pugi::xml_node(), UI_box.get());
  assetsTab->name = "Assets";
  using brindlekit::BkUIDropDownMenu;
  // A choice stores the list's line at the chosen index (the id) in the chart's key.
  auto dropDown = [this](double x, double y, const std::vector<std::string>& lines,
                         std::optional<std::string> Song::*key) {
    auto menu = rt::make<BkUIDropDownMenu>(x, y, BkUIDropDownMenu::makeStrIdLabelArray(lines, true),
                                           [this, lines, key](const std::string& id) {
                                             const int index = rt::Std::parseInt(id).value_or(-1);
                                             if (index >= 0 && index < static_cast<int>(lines.size())) {
                                               (*_song).*key = lines[static_cast<size_t>(index)];
                                               chartEdited();
                                             }
                                           });
    menu->set_selectedLabel((*_song).*key);
    return menu;
  };
  assetsTab->add(dropDown(10, 300, noteStyles, &Song::noteStyle));
  assetsTab->add(rt::make<brindlekit::BkText>(10, 280, 64, "Note Skin"));
  assetsTab->add(dropDown(10, 200, duvVersions, &Song::duvVersion));
  assetsTab->add(rt::make<brindlekit::BkText>(10, 180, 64, "Duvessa"));
  assetsTab->add(dropDown(140, 200, stages, &Song::stage));
  assetsTab->add(rt::make<brindlekit::BkText>(140, 180, 64, "Stage"));
  assetsTab->add(dropDown(10, 100, characters, &Song::player1));
  assetsTab->add(dropDown(140, 100, characters, &Song::player2));
  assetsTab->add(rt::make<brindlekit::BkText>(10, 80, 64, "Player 1"));
  assetsTab->add(rt::make<brindlekit::BkText>(140, 80, 64, "Player 2"));
  UI_box->addGroup(songTab);
  UI_box->addGroup(assetsTab);
}

}  // namespace beatwick

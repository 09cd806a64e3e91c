// The game's folders and the includes between them, as docs/ARCHITECTURE.md
// describes them: every file sits in a known folder, a folder includes only
// the folders (and, for the few upward links, the classes) it leans on, and a
// folder's own helpers are included from nowhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/TestFolders.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;

// For each folder, the other folders it may include; a non-empty set limits
// the link to those classes.
using Links = std::map<std::string, std::set<std::string>>;

// The outer keys double as the list of known folders, so a new folder needs a row here even if it
// includes no other. Links do not carry over: cutscene may include shell and shell may include
// song, yet cutscene may not include song.
const std::map<std::string, Links>& mayInclude() {
  static const std::map<std::string, Links> rules = {
      {"shell", {{"settings", {}}, {"song", {}}}},
      {"settings", {{"shell", {}}, {"song", {}}}},
      {"song", {{"settings", {}}, {"shell", {}}}},
      {"online", {{"settings", {}}, {"song", {}}}},
      {"stage", {{"shell", {}}, {"song", {}}, {"play", {"PlayState"}}}},
      {"cutscene", {{"shell", {}}}},
      {"modchart", {{"settings", {}}, {"shell", {}}, {"song", {}}, {"play", {"PlayModchart"}}}},
      {"play",
       {{"menus", {}}, {"modchart", {}}, {"online", {}}, {"settings", {}}, {"shell", {}}, {"song", {}}, {"stage", {}}}},
      {"menus",
       {{"online", {}},
        {"settings", {}},
        {"shell", {}},
        {"song", {}},
        {"stage", {}},
        {"play", {"PlayLaunch"}},
        {"options", {"OptionsMenu"}}}},
      {"options",
       {{"options/entries", {}},
        {"menus", {}},
        {"online", {}},
        {"settings", {}},
        {"shell", {}},
        {"song", {}},
        {"stage", {}},
        {"play", {"PlayState"}}}},
      {"options/entries", {{"options", {}}, {"settings", {}}, {"shell", {}}, {"song", {}}, {"play", {"PlayState"}}}},
      {"editor", {{"settings", {}}, {"shell", {}}, {"song", {}}, {"stage", {}}, {"play", {"PlayState", "Note"}}}},
  };
  return rules;
}

// Start-up installs every screen and class by name, so it may include any folder.
const std::set<std::string> kStartUp = {"shell/ApplicationMain", "shell/Main"};

// Classes reserved for their own folder. This table is consulted before the start-up exemption, so
// it binds shell/ApplicationMain as well.
const std::map<std::string, std::set<std::string>> kOwnHelpers = {
    {"shell", {"BeatSteps"}},
    {"online", {"DiscordRpc", "NG"}},
    {"song", {"ChartField"}},
    {"stage", {"CharacterRoster", "WiggleShader"}},
    {"cutscene", {"WebmDecoder", "WebmDecodeThread", "WebmIoFile"}},
    {"modchart",
     {"LuaValues", "ModchartSandbox", "ModchartArgs", "ModchartActors", "ModchartFunction", "ModchartActorFunctions",
      "ModchartCameraFunctions", "ModchartNoteFunctions", "ModchartTweenFunctions", "ModchartWindowFunctions"}},
    {"play", {"PlaySettings", "PlayStateModchartPlay"}},
    {"menus", {"AlphaCharacter"}},
};

// One include line: file is the including file, relative to source/, while folder and name
// describe the header it asks for.
struct GameInclude {
  std::string file;    // "stage/Character.cpp"
  std::string folder;  // "play"
  std::string name;    // "PlayState"
};

fs::path sourceRoot() {
  return testsupport::sourceTree() / "source";
}

// Gives "" for a file directly in source/, such as Program.cpp. The generic form keeps forward
// slashes on every platform, as the keys of the tables are written.
std::string folderOf(const std::string& relativeFile) { return fs::path(relativeFile).parent_path().generic_string(); }

// Drops the extension but keeps the folder, so a header and its .cpp share one entry in kStartUp:
// shell/Main.h and shell/Main.cpp both become shell/Main.
std::string stemOf(const std::string& relativeFile) {
  const fs::path path(relativeFile);
  return (path.parent_path() / path.stem()).generic_string();
}

std::vector<GameInclude> gameIncludesOf(const fs::path& file, const std::string& relativeFile) {
  // The folder part is greedy and runs to the last slash, so "source/options/entries/X.h" splits
  // into options/entries and X. The anchor at the line's start leaves out includes behind a //
  // mark.
  static const std::regex include(R"re(^\s*#\s*include\s+"source/([a-z/]+)/(\w+)\.h")re");
  std::vector<GameInclude> found;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    // The match points into line, so its parts are copied into strings before the next getline
    // overwrites it.
    if (std::regex_search(line, match, include)) found.push_back({relativeFile, match[1], match[2]});
  }
  return found;
}

// Paths come back relative to source/, in no particular order. A missing source folder makes the
// iterator throw.
std::vector<std::string> gameFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot())) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), sourceRoot()).generic_string());
  }
  return files;
}

// Why one include breaks the rules, or "" when it keeps them.
std::string breach(const GameInclude& link) {
  const std::string from = folderOf(link.file);
  // A folder may use its own helpers, so this must come before the helper check:
  // modchart/ModchartState.cpp may include LuaValues, play/PlayState.cpp may not.
  if (link.folder == from) return "";
  const auto helpers = kOwnHelpers.find(link.folder);
  if (helpers != kOwnHelpers.end() && helpers->second.count(link.name)) return "a helper of " + link.folder + "/";
  // Files at the top have no row in the rules, so they must return before the lookup below.
  if (from.empty() || kStartUp.count(stemOf(link.file))) return "";
  // at() throws std::out_of_range for a folder without a row.
  const Links& links = mayInclude().at(from);
  const auto allowed = links.find(link.folder);
  if (allowed == links.end()) return from + "/ does not include " + link.folder + "/";
  // An empty set opens the whole folder. For stage to play the set holds only PlayState, so Note
  // is refused.
  if (!allowed->second.empty() && !allowed->second.count(link.name)) {
    return from + "/ reaches " + link.folder + "/ only through its named classes";
  }
  return "";
}

TEST(SourceLayout, EveryFileIsInAFolderOfTheGame) {
  const auto files = gameFiles();
  // An empty list would let the loop below pass without checking anything, so a wrong source
  // folder has to stop the test here.
  ASSERT_GT(files.size(), 100u) << "no game source found below " << sourceRoot();
  for (const auto& file : files) {
    const std::string folder = folderOf(file);
    if (folder.empty()) {
      EXPECT_EQ(file, "Program.cpp") << "only the executable's main lies at the top of source/";
    } else {
      EXPECT_TRUE(mayInclude().count(folder)) << file << " is in a folder the layout does not know";
    }
  }
}

TEST(SourceLayout, IncludesFollowTheFoldersRules) {
  // Counts the includes that leave their folder; if the pattern ever stopped matching, no breach
  // would be found and only this count would show it.
  size_t crossing = 0;
  // Gathers the breaches so that one failure lists them all.
  std::ostringstream breaches;
  for (const auto& file : gameFiles()) {
    for (const auto& link : gameIncludesOf(sourceRoot() / file, file)) {
      if (link.folder != folderOf(file)) ++crossing;
      const std::string why = breach(link);
      if (why.empty()) continue;
      breaches << "source/" << file << " includes " << link.folder << "/" << link.name << ": " << why << "\n";
    }
  }
  EXPECT_GT(crossing, 0u) << "no include between folders was found";
  EXPECT_EQ(breaches.str(), "");
}

TEST(SourceLayout, TheRulesCatchAWrongLink) {
  // Tries breach on made-up links. It looks only at the strings, so the files named need not
  // exist. The rows pair a permitted link with a refused one from the same folder, such as
  // PlayLaunch and PlayState from menus, to show that both answers occur.
  const struct Case {
    GameInclude link;
    bool keeps;
  } cases[] = {
      {{"song/Song.cpp", "shell", "Paths"}, true},
      {{"song/Song.cpp", "play", "PlayState"}, false},
      {{"stage/Character.cpp", "play", "PlayState"}, true},
      {{"stage/Character.cpp", "play", "Note"}, false},
      {{"menus/StoryMenuState.cpp", "play", "PlayLaunch"}, true},
      {{"menus/StoryMenuState.cpp", "play", "PlayState"}, false},
      {{"play/PlayState.cpp", "modchart", "ModchartState"}, true},
      {{"play/PlayState.cpp", "modchart", "LuaValues"}, false},
      {{"modchart/ModchartState.cpp", "modchart", "LuaValues"}, true},
      {{"shell/ApplicationMain.cpp", "cutscene", "VideoState"}, true},
      {{"shell/ApplicationMain.cpp", "cutscene", "WebmDecoder"}, false},
      {{"shell/Paths.cpp", "cutscene", "VideoState"}, false},
      {{"Program.cpp", "shell", "ApplicationMain"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(breach(c.link).empty(), c.keeps) << c.link.file << " -> " << c.link.folder << "/" << c.link.name;
  }
}

}  // namespace
}  // namespace beatwick::test

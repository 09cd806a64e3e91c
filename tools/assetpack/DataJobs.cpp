// Text data (free-play list, intro texts, dialogue) and the fonts.
#include "runtime/File.h"
#include "tools/assetpack/FontMetrics.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/SongTable.h"

namespace assetpack {

namespace {

// Wraps a text producer as a job that writes one file, with the path serving as job name,
// inventory entry and output path. The producer is stored by value and runs only when the job is
// built, so whatever it captures must still be alive then.
PackJob textJob(const std::string& path, std::function<std::string()> text) {
  PackJob job;
  job.kind = PackKind::Data;
  job.name = path;
  job.entries.push_back(entry("default", path, "TEXT"));
  job.build = [path, text](PackOutput& out) { out.write(path, text()); };
  return job;
}

// The separator goes before each line except the first, so {"a", "b"} gives "a\nb" and an empty
// list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;  // no final line break: an empty last line would be an entry
}

// Each line reads title:icon:week, in the order of the song table. The colon is the separator and
// is not escaped, so a title or icon name holding one would add a field.
std::string freeplayList() {
  std::vector<std::string> lines;
  for (const SongInfo& s : songTable()) {
    if (s.inFreeplay) lines.push_back(s.title + ":" + s.freeplayIcon + ":" + std::to_string(s.week));
  }
  return joinLines(lines);
}

// Letters only: the intro draws them with the bold glyphs.
const std::vector<std::string> kIntroLines = {
    "shake it--till it moves",   "bright lights--loud beats", "sing along--or else",
    "left right--up down",       "never miss--a single note", "the beat goes--on and on",
    "tap your feet--keep the time", "big stage--small hands",  "press enter--already",
    "arrows fall--hearts rise",
};

// In the table below, each line starts with a name between colons, followed by the spoken text.
struct DialogueFile {
  const char* path;
  std::vector<std::string> lines;
};

// The list is built on the first call and lives until the program ends, so callers may keep
// references into it.
const std::vector<DialogueFile>& dialogueFiles() {
  static const std::vector<DialogueFile> files = {
      {"assets/data/dellow-parrit/Dialogue.txt",
       {":tolp1:Oh, a visitor in the brelling! Do you sing?", ":zov1:Beep!", ":tolp2:Then show me. Keep up!",
        ":zov2:Bop bee!"}},
      {"assets/data/murroway/Dialogue.txt",
       {":tolp2:Not bad at all. The hedges are still dancing.", ":zov3:Skee-bop!",
        ":tolp3:This one is faster. Try not to trip on the roots.", ":zov4:Bah!"}},
      {"assets/data/jibbet-lomber/Dialogue.txt",
       {":tolp3:Last song before the lamps go out. Ready?", ":zov2:Beep bop!",
        ":tolp1:Then let the whole brelling hear it!"}},
      {"assets/data/ostrel/ostrelDialogue.txt",
       {":ostrel:Welcome to the little screen, visitor.", ":ostrel:Sing with me, if you can keep up."}},
      {"assets/data/pimsey/pimseyDialogue.txt",
       {":ostrel:Again? You are not leaving yet.", ":ostrel:This time I will not go easy."}},
      {"assets/data/skivven/skivvenDialogue.txt",
       {":pallix:You came this far...", ":pallix:Then sing until the lights go dark."}},
  };
  return files;
}

// Holds pointers to string literals only, so a copy kept by a job stays valid for as long as the
// job does.
struct FontFile {
  const char* source;
  const char* path;
  const char* family;
  const char* licenceSource;
  const char* licencePath;
  // Line metrics in ems (ascent, descent), or 0 to keep the file's own.
  double ascent = 0;
  // Read only when ascent is above 0; setting descent alone changes nothing. The one font that
  // sets both gets 0.72 + 0.22 = 0.94 em a line.
  double descent = 0;
};

// The registered families and the Debian files they come from.
const FontFile kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "assets/fonts/vcr.ttf", "VCR OSD Mono",
     "/usr/share/doc/fonts-dejavu-core/copyright", "assets/fonts/vcr-LICENSE.txt", 0.72, 0.22},
    {"/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf", "assets/fonts/pixel.ttf",
     "Pixel Arial 11 Bold", "/usr/share/doc/fonts-dotgothic16/copyright", "assets/fonts/pixel-LICENSE.txt"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "brindlekit/fonts/default.ttf", "Nokia Cellphone FC Small",
     "/usr/share/doc/fonts-dejavu-core/copyright", "brindlekit/fonts/default-LICENSE.txt"},
    {"/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "brindlekit/fonts/debugger.otf", "Monsterrat",
     "/usr/share/doc/fonts-cantarell/copyright", "brindlekit/fonts/debugger-LICENSE.txt"},
};

}  // namespace

// Collects the text jobs without producing any text yet: the song table is read and the lines are
// joined when each job is built.
std::vector<PackJob> dataJobs() {
  std::vector<PackJob> jobs;
  jobs.push_back(textJob("assets/data/freeplaySonglist.txt", freeplayList));
  jobs.push_back(textJob("assets/data/introText.txt", [] { return joinLines(kIntroLines); }));
  for (const DialogueFile& file : dialogueFiles()) {
    // The copy gives the lambda lines of its own, independent of the table.
    std::vector<std::string> lines = file.lines;
    jobs.push_back(textJob(file.path, [lines] { return joinLines(lines); }));
  }
  // The chart editor's lists: the character roster, the third character's
  // versions, the stages and the note styles, one entry a line.
  const std::vector<std::pair<const char*, std::vector<std::string>>> editorLists = {
      {"assets/data/characterList.txt",
       {"zov", "zov-car", "zov-christmas", "zov-pixel", "zov-pixel-dead", "duv", "duv-car", "duv-christmas",
        "duv-pixel", "baby-lunko", "tolp", "tibba", "tibba-car", "hoskels-christmas", "grumlet", "grumlet-christmas",
        "fenwit", "dremm", "ostrel", "ostrel-angry", "pallix", "pello"}},
      {"assets/data/duvVersionList.txt", {"duv", "duv-car", "duv-christmas", "duv-pixel", "baby-lunko"}},
      {"assets/data/stageList.txt", {"stage", "brelling"}},
      {"assets/data/noteStyleList.txt", {"normal", "pixel"}},
  };
  // editorLists is destroyed when this function returns, so each lambda must capture its lines by
  // value; a reference would dangle by the time the job is built.
  for (const auto& [path, lines] : editorLists) jobs.push_back(textJob(path, [lines] { return joinLines(lines); }));
  return jobs;
}

// One job covers a font and its licence text, with an inventory entry for each, so the two are
// always listed and written together.
std::vector<PackJob> fontJobs() {
  std::vector<PackJob> jobs;
  for (const FontFile& font : kFonts) {
    PackJob job;
    job.kind = PackKind::Data;
    job.name = font.path;
    PackEntry fontEntry = entry("default", font.path, "FONT");
    // The family name travels with the entry because it differs from the file name: vcr.ttf, for
    // instance, is registered as "VCR OSD Mono".
    fontEntry.fontName = font.family;
    job.entries.push_back(fontEntry);
    job.entries.push_back(entry("default", font.licencePath, "TEXT"));
    // The source files are read when the job is built, not when it is listed, so the machine that
    // runs the build needs these fonts installed at the paths in the table.
    job.build = [font](PackOutput& out) {
      // The texts set in this face sit close to the screen's bottom edge: its
      // lines are kept as tall as the glyphs and no taller, with no line gap.
      const std::string file = rt::File::getContent(font.source);
      // An ascent of 0 writes the font's bytes unchanged; otherwise the line metrics are replaced
      // first.
      out.write(font.path, font.ascent > 0 ? withLineMetrics(file, font.ascent, font.descent) : file);
      out.write(font.licencePath, rt::File::getContent(font.licenceSource));
    };
    jobs.push_back(job);
  }
  return jobs;
}

}  // namespace assetpack

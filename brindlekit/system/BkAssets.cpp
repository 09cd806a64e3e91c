/*
 * Supplies the engine's built-in logo, on-screen pad and fonts, and turns a bitmap, a bitmap class
 * or an asset id into pixels and a cache key. An id goes to the replaceable loader or the asset
 * libraries, then to the built-in painters, and is reported if it still yields nothing. Built-in
 * pictures and texts are looked up among the embedded resources first and generated by code when
 * none is stored. The painters and the atlas text read shared shape and frame tables, so picture
 * and description change together.
 */
#include "brindlekit/system/BkAssets.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "brindlekit/addons/ui/BkUIImages.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "brindlekit/ui/BkButtonGraphic.h"
#include "display/BitmapData.h"
#include "display/Graphics.h"
#include "display/text/Font.h"
#include "host/Assets.h"
#include "host/EmbeddedResources.h"
#include "host/Image.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace brindlekit {

std::string BkAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string BkAssets::FONT_DEBUGGER = "Monsterrat";
std::function<rt::Ref<display::BitmapData>(const std::string&)> BkAssets::bitmapLoader;

namespace {

struct LogoPoint {
  double x, y;
};

// One stripe of the logo. The colour has no alpha, which paintLogo adds, and the outline repeats
// its first point at the end so that drawLogoPart closes the path by just following the list.
struct LogoShape {
  uint32_t rgb;
  std::vector<LogoPoint> points;
};

// Five diagonal stripes across a 100 x 100 square, cut by the lines
// x + y = 40, 80, 120 and 160: umber in the top-left corner, then brown,
// amber through the centre, ochre, and cream in the bottom-right corner.
const std::array<LogoShape, 5>& logoShapes() {
  static const std::array<LogoShape, 5> shapes = {{
      {0x3B2417, {{0, 0}, {40, 0}, {0, 40}, {0, 0}}},
      {0x7A4A2A, {{40, 0}, {80, 0}, {0, 80}, {0, 40}, {40, 0}}},
      {0xB8733D, {{80, 0}, {100, 0}, {100, 20}, {20, 100}, {0, 100}, {0, 80}, {80, 0}}},
      {0xE0A95F, {{100, 20}, {100, 60}, {60, 100}, {20, 100}, {100, 20}}},
      {0xF4DDA8, {{100, 60}, {100, 100}, {60, 100}, {100, 60}}},
  }};
  return shapes;
}

// Even-odd test of a pixel centre against a closed polygon.
bool insidePolygon(const std::vector<LogoPoint>& points, double px, double py) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const LogoPoint& a = points[i];
    const LogoPoint& b = points[j];
    // An edge counts only if its ends lie on different sides of py, which also drops horizontal
    // and zero-length edges before the division by b.y - a.y. For (0.5, 0.5) in the first logo
    // stripe, the slanted edge is met at x = 39.5 and toggles once, while the left edge at x = 0
    // does not, so the point is inside.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The image asset of that id from the asset libraries (prepared ahead or read
// now), past their own cache; null when no library has it or it cannot be decoded, with the reason
// in `problem`.
rt::Ref<display::BitmapData> loadFromAssetLibraries(const std::string& id, std::string& problem) {
  try {
    // Read and decoded ahead: the same picture, or the same error.
    if (rt::Ref<display::BitmapData> ready = BkPreparedImages::take(id)) return ready;
    if (!host::Assets::exists(id, host::AssetType::IMAGE)) {
      problem = "no image asset has this id";
      return nullptr;
    }
    rt::Ref<host::Image> image = host::Assets::getImage(id, false);
    if (!image) {
      problem = "the picture cannot be read";
      return nullptr;
    }
    return BkAssets::bitmapFromImage(*image);
  } catch (const std::exception& error) {
    problem = std::string("the picture cannot be read: ") + error.what();
    return nullptr;
  }
}

std::mutex& reportMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_set<std::string>& reportedIds() {
  static std::unordered_set<std::string> ids;
  return ids;
}

}  // namespace

namespace {
constexpr const char kSystemSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

// Any family other than the current FONT_DEBUGGER gets the default font's list. The root is joined
// without a separator, so a non-empty one has to end in a slash: "assets/" gives
// "assets/brindlekit/fonts/default.ttf".
std::vector<std::string> BkAssets::fontFileCandidates(const std::string& family, const std::string& root) {
  if (family == FONT_DEBUGGER) {
    return {root + "brindlekit/fonts/debugger.otf", "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf",
            kSystemSans};
  }
  return {root + "brindlekit/fonts/default.ttf", kSystemSans};
}

int BkAssets::registerFonts(const std::string& root) {
  int registered = 0;
  for (const std::string* family : {&FONT_DEFAULT, &FONT_DEBUGGER}) {
    bool found = display::Font::find(*family, false, false) != nullptr;
    for (const std::string& path : fontFileCandidates(*family, root)) {
      if (found) break;
      std::error_code error;
      // The error_code overload returns false for a missing or unreadable path instead of
      // throwing, and the && then skips registration. A file that fails to register lets the next
      // candidate have its turn.
      found = std::filesystem::is_regular_file(path, error) && display::Font::registerFont(*family, path);
    }
    if (found) {
      ++registered;
    } else {
      RT_TRACE("No font file found for \"" + *family + "\"");
    }
  }
  return registered;
}

rt::Ref<display::BitmapData> BkAssets::bitmapFromImage(const host::Image& image) {
  auto bitmap = rt::make<display::BitmapData>(image.width(), image.height(), true, 0u);
  uint32_t* pixels = bitmap->mutablePixels();
  for (int y = 0; pixels && y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels[y * image.width() + x] = image.argbAt(x, y);
  }
  bitmap->markDirty();
  return bitmap;
}

rt::Ref<display::BitmapData> BkAssets::getBitmapData(const std::string& id) {
  // This reason stands when bitmapLoader returns null, because a loader has no way to pass one
  // back; loadFromAssetLibraries overwrites it when it fails.
  std::string problem = "no image asset has this id";
  rt::Ref<display::BitmapData> bitmap = bitmapLoader ? bitmapLoader(id) : loadFromAssetLibraries(id, problem);
  // The default graphics of a sprite and a button are part of the engine
  // itself, so they exist even when no asset library carries a file for them.
  if (!bitmap && id == DEFAULT_LOGO) return paintLogo();
  if (!bitmap && id == BkButtonGraphic::ASSET) return BkButtonGraphic::paint();
  if (!bitmap) bitmap = BkUIImages::load(id);
  if (!bitmap) reportProblem(id, problem);
  return bitmap;
}

bool BkAssets::reportProblem(const std::string& id, const std::string& what) {
  {
    std::lock_guard<std::mutex> lock(reportMutex());
    // insert tells a new id from a known one in a single step under the lock. The id alone is the
    // key, so a different problem with the same id stays silent until clearProblemReports. The
    // lock is released before tracing.
    if (!reportedIds().insert(id).second) return false;
  }
  RT_TRACE("Asset problem \"" + id + "\": " + what);
  return true;
}

void BkAssets::clearProblemReports() {
  std::lock_guard<std::mutex> lock(reportMutex());
  reportedIds().clear();
}

rt::Ref<display::BitmapData> BkAssets::getBitmapFromClass(const BkBitmapClassRef& source) {
  if (!source || !source->create) return nullptr;
  return source->create(0, 0);
}

// The first reference that is set decides, in the order bitmap, class, id; a class that yields
// null does not fall through to the id. resolveKey must keep the same order, or a picture could be
// cached under the name of another.
rt::Ref<display::BitmapData> BkAssets::resolveBitmapData(const BkGraphicAsset& graphic) {
  if (graphic.bitmap) return graphic.bitmap;
  if (graphic.bitmapClass) return getBitmapFromClass(graphic.bitmapClass);
  if (graphic.assetKey) return getBitmapData(*graphic.assetKey);
  return nullptr;
}

// An explicit key wins over everything. A ready bitmap has no name to offer, so without a key it
// gives nullopt even if a class or an id is also set.
std::optional<std::string> BkAssets::resolveKey(const BkGraphicAsset& graphic, std::optional<std::string> key) {
  if (key) return key;
  if (graphic.bitmap) return std::nullopt;
  if (graphic.bitmapClass) return graphic.bitmapClass->name;
  if (graphic.assetKey) return graphic.assetKey;
  return std::nullopt;
}

std::string BkAssets::resourceNameOf(const std::string& kind, const std::string& classPath) {
  std::string name = "__ASSET__:" + kind + "_" + classPath;
  // The 10 is the length of "__ASSET__:", so replacing starts at the underscore after the kind,
  // and dots in the kind itself survive. "bitmap" with "brindlekit.system.GraphicLogo" gives
  // "__ASSET__:bitmap_brindlekit_system_GraphicLogo".
  std::replace(name.begin() + static_cast<std::ptrdiff_t>(kind.size()) + 10, name.end(), '.', '_');
  return name;
}

rt::Ref<display::BitmapData> BkAssets::embeddedBitmap(const std::string& resourceName, bool transparent,
                                                      const std::function<rt::Ref<display::BitmapData>()>& paint) {
  auto bytes = host::EmbeddedResources::find(resourceName);
  if (!bytes) return paint();
  try {
    rt::Ref<host::Image> image =
        host::Image::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()), resourceName);
    auto bitmap = rt::make<display::BitmapData>(image->width(), image->height(), transparent, 0u);
    uint32_t* pixels = bitmap->mutablePixels();
    // OR-ing this in forces the alpha of an opaque bitmap to 255 and changes nothing for a
    // transparent one: 0x00112233 becomes 0xFF112233 or stays as it is.
    const uint32_t opaque = transparent ? 0u : 0xFF000000u;
    for (int y = 0; pixels && y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) pixels[y * image->width() + x] = image->argbAt(x, y) | opaque;
    }
    bitmap->markDirty();
    return bitmap;
  } catch (const std::exception& error) {
    reportProblem(resourceName, std::string("the built-in picture cannot be decoded: ") + error.what());
    return paint();
  }
}

// Nothing is decoded here: the resource name is worked out once and captured by value with the
// painter, and each create call then runs embeddedBitmap. The class path becomes the class name,
// which resolveKey hands out as cache key.
BkBitmapClassRef BkAssets::embeddedBitmapClass(const std::string& classPath, bool transparent,
                                               std::function<rt::Ref<display::BitmapData>()> paint) {
  std::string resource = resourceNameOf("bitmap", classPath);
  return std::make_shared<BkBitmapClass>(
      BkBitmapClass{classPath, [resource, transparent, paint = std::move(paint)](int32_t, int32_t) {
                      return embeddedBitmap(resource, transparent, paint);
                    }});
}

std::string BkAssets::embeddedText(const std::string& resourceName, const std::function<std::string()>& make) {
  auto bytes = host::EmbeddedResources::find(resourceName);
  if (!bytes) return make();
  return std::string(bytes->begin(), bytes->end());
}

void BkAssets::drawLogo(display::Graphics& graphics) {
  for (int i = 0; i < LOGO_PARTS; ++i) drawLogoPart(graphics, i);
}

void BkAssets::drawLogoPart(display::Graphics& graphics, int index, double dx, double dy) {
  if (index < 0 || index >= static_cast<int>(logoShapes().size())) return;
  const LogoShape& shape = logoShapes()[static_cast<size_t>(index)];
  graphics.beginFill(shape.rgb, 1.0);
  graphics.moveTo(shape.points[0].x + dx, shape.points[0].y + dy);
  for (size_t i = 1; i < shape.points.size(); ++i) graphics.lineTo(shape.points[i].x + dx, shape.points[i].y + dy);
  graphics.endFill();
}

uint32_t BkAssets::logoPartColor(int index) {
  if (index < 0 || index >= static_cast<int>(logoShapes().size())) return 0;
  return logoShapes()[static_cast<size_t>(index)].rgb;
}

// Each pixel centre is tested against every stripe. A centre exactly on a cut line fails the
// strict comparison for the stripe on its left and passes for the one on its right, so none is
// left blank or painted twice: pixel (0, 39), centre (0.5, 39.5), turns brown.
rt::Ref<display::BitmapData> BkAssets::paintLogo() {
  auto bitmap = rt::make<display::BitmapData>(100, 100, true, 0u);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      for (const LogoShape& shape : logoShapes()) {
        if (insidePolygon(shape.points, x + 0.5, y + 0.5)) bitmap->setPixel32(x, y, 0xFF000000u | shape.rgb);
      }
    }
  }
  return bitmap;
}

const BkBitmapClassRef& BkAssets::GraphicLogo() {
  static const BkBitmapClassRef logo = embeddedBitmapClass("brindlekit.system.GraphicLogo", true, paintLogo);
  return logo;
}

namespace {

struct PadFrame {
  const char* name;
  int x, y, width, height;
};

// Where each control sits in the pad picture, in the order of the description.
const std::array<PadFrame, 11>& padFrames() {
  // The buttons are 132 x 45 with one pixel between neighbours, hence columns at 0, 133 and 266
  // and rows at 0, 46, 92 and 138. The bottom row ends at 138 + 45 = 183, the bitmap height in
  // paintVirtualInput, so a frame moved further down needs a taller bitmap.
  static const std::array<PadFrame, 11> frames = {{
      {"base", 266, 46, 84, 84},  {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},
      {"b", 0, 46, 132, 45},      {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},
      {"left", 133, 0, 132, 45},  {"right", 133, 46, 132, 45}, {"up", 133, 92, 132, 45},
      {"x", 266, 0, 132, 45},     {"y", 133, 138, 132, 45},
  }};
  return frames;
}

// A filled ellipse inside the box, with a darker rim.
void paintDisc(display::BitmapData& bitmap, const PadFrame& f, uint32_t fill, uint32_t rim) {
  double cx = f.x + f.width / 2.0, cy = f.y + f.height / 2.0;
  double rx = f.width / 2.0, ry = f.height / 2.0;
  for (int y = f.y; y < f.y + f.height; ++y) {
    for (int x = f.x; x < f.x + f.width; ++x) {
      // Offsets are measured from the pixel centre in units of the radii, so d is 1 on the
      // ellipse's edge. The rim begins at d = 0.8, about 0.894 of the radius: some 37.6 of the
      // base's 42 pixels.
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double d = dx * dx + dy * dy;
      if (d <= 1) bitmap.setPixel32(x, y, d > 0.8 ? rim : fill);
    }
  }
}

// A button plate with a two-pixel rim and a mark in its middle.
void paintButton(display::BitmapData& bitmap, const PadFrame& f, uint32_t fill, uint32_t rim) {
  bitmap.fillRect(display::Rectangle(f.x, f.y, f.width, f.height), rim);
  bitmap.fillRect(display::Rectangle(f.x + 2, f.y + 2, f.width - 4, f.height - 4), fill);
  bitmap.fillRect(display::Rectangle(f.x + f.width / 2.0 - 8, f.y + f.height / 2.0 - 8, 16, 16), rim);
}

rt::Ref<display::BitmapData> paintVirtualInput() {
  auto bitmap = rt::make<display::BitmapData>(399, 183, true, 0u);
  for (const PadFrame& f : padFrames()) {
    std::string name = f.name;
    if (name == "base") {
      paintDisc(*bitmap, f, 0x80404040u, 0xC0202020u);
    } else if (name == "thumb") {
      paintDisc(*bitmap, f, 0xE0A0A0A0u, 0xFF606060u);
    } else {
      paintButton(*bitmap, f, 0xC0505868u, 0xFF202430u);
    }
  }
  return bitmap;
}

}  // namespace

const BkBitmapClassRef& BkAssets::GraphicVirtualInput() {
  static const BkBitmapClassRef pad =
      embeddedBitmapClass("brindlekit.system.GraphicVirtualInput", true, paintVirtualInput);
  return pad;
}

const std::string& BkAssets::VirtualInputData() {
  // The text is made once and kept. Without a stored resource it is written from padFrames, one
  // line per frame such as "base = 266 46 84 84", so it matches what paintVirtualInput draws.
  static const std::string text = embeddedText(resourceNameOf("file", "brindlekit.system.VirtualInputData"), [] {
    std::string lines;
    for (const PadFrame& f : padFrames()) {
      lines += std::string(f.name) + " = " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
               std::to_string(f.width) + " " + std::to_string(f.height) + "\n";
    }
    return lines;
  });
  return text;
}

rt::Ref<BkFramesCollection> BkAssets::getVirtualInputFrames() {
  rt::Ref<BkGraphic> graphic = BkGraphic::fromBitmapData(GraphicVirtualInput()->create(0, 0));
  return BkAtlasFrames::fromSpriteSheetPacker(graphic, VirtualInputData());
}

}  // namespace brindlekit

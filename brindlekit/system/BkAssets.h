#pragma once
// The engine's own resources and the ways of turning a picture reference
// (a bitmap, a bitmap class or an asset id) into a bitmap and a cache key.
// The logo is drawn from vector shapes, so nothing here comes from an image file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "runtime/Object.h"

namespace host {
class Image;
}  // namespace host

namespace display {
class BitmapData;
class Graphics;
}  // namespace display

namespace brindlekit {

class BkFramesCollection;

class BkAssets {
 public:
  BkAssets() = delete;

  static std::string FONT_DEFAULT;
  static std::string FONT_DEBUGGER;
  // Asset id of the picture a sprite without a graphic shows.
  static constexpr const char* DEFAULT_LOGO = "brindlekit/images/logo/default.png";

  // Replaces the asset libraries as the source of bitmaps by id (tests and
  // tools); null for an id it does not know. Without one, image assets are
  // read from the registered asset libraries with their own cache off.
  static std::function<rt::Ref<display::BitmapData>(const std::string&)> bitmapLoader;

  // Registers the engine's two fonts under FONT_DEFAULT and FONT_DEBUGGER from
  // their files: the asset pack's copy under `root` ("brindlekit/fonts/...")
  // when it is there, else the system's installed font package. A family
  // whose files are found nowhere is reported ("No font file found for ..."),
  // and its text falls back to the display layer's default. A family already
  // registered is left as it is. Returns how many of the two are registered.
  static int registerFonts(const std::string& root = "");
  // Where the files of an engine font family are looked for, in order.
  static std::vector<std::string> fontFileCandidates(const std::string& family, const std::string& root = "");

  // The picture of an image asset, or null (reported once, see reportProblem)
  // when no library has it or it cannot be decoded; a sprite left without
  // frames then shows the default logo.
  static rt::Ref<display::BitmapData> getBitmapData(const std::string& id);

  // A missing or damaged asset does not stop the game: it is reported once
  // per id for the whole run ("Asset problem \"<id>\": <what>"), then the
  // caller goes on without it. Returns true when this was the first report.
  static bool reportProblem(const std::string& id, const std::string& what);
  // Forgets the ids reported so far (a new run, tests).
  static void clearProblemReports();
  // The decoded picture as a transparent bitmap of its size.
  static rt::Ref<display::BitmapData> bitmapFromImage(const host::Image& image);
  static rt::Ref<display::BitmapData> getBitmapFromClass(const BkBitmapClassRef& source);
  static rt::Ref<display::BitmapData> resolveBitmapData(const BkGraphicAsset& graphic);
  static std::optional<std::string> resolveKey(const BkGraphicAsset& graphic,
                                               std::optional<std::string> key = std::nullopt);

  // Built-in resources are stored in the executable (host::EmbeddedResources)
  // under "__ASSET__:" + kind + "_" + the class path with "." turned into "_".
  static std::string resourceNameOf(const std::string& kind, const std::string& classPath);
  // The picture stored under that name, decoded anew on every call (opaque
  // unless `transparent`). A program that carries no resources (the asset
  // generator, which makes them from these painters) gets `paint()`; so does
  // one whose stored picture cannot be decoded, which is reported once.
  static rt::Ref<display::BitmapData> embeddedBitmap(const std::string& resourceName, bool transparent,
                                                     const std::function<rt::Ref<display::BitmapData>()>& paint);
  // A bitmap class of that registered path whose instances are its stored picture.
  static BkBitmapClassRef embeddedBitmapClass(const std::string& classPath, bool transparent,
                                              std::function<rt::Ref<display::BitmapData>()> paint);
  // The bytes stored under that name as text, else `make()`.
  static std::string embeddedText(const std::string& resourceName, const std::function<std::string()>& make);

  // Fills the five stripes of the engine logo in a 100 x 100 box, darkest at
  // the top left; the surface is not cleared first.
  static void drawLogo(display::Graphics& graphics);
  // The logo is made of LOGO_PARTS polygons; this fills one of them, moved by
  // (dx, dy) (the splash draws them one at a time about the logo's centre).
  static constexpr int LOGO_PARTS = 5;
  static void drawLogoPart(display::Graphics& graphics, int index, double dx = 0, double dy = 0);
  // The colour (0xRRGGBB) of one logo part; 0 outside the parts.
  static uint32_t logoPartColor(int index);
  // The same logo painted into a new 100 x 100 bitmap (the "logo" image class).
  static rt::Ref<display::BitmapData> paintLogo();
  // The built-in logo as an image class ("brindlekit.system.GraphicLogo").
  static const BkBitmapClassRef& GraphicLogo();
  // The on-screen pad picture (399 x 183) and its atlas description.
  static const BkBitmapClassRef& GraphicVirtualInput();
  static const std::string& VirtualInputData();
  // The eleven named frames of the pad atlas.
  static rt::Ref<BkFramesCollection> getVirtualInputFrames();
};

}  // namespace brindlekit

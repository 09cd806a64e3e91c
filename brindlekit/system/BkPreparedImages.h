#pragma once
// Pictures made ready before a screen asks for them. A screen that knows what
// the next one (or its own next step) will show names those image assets;
// they are read and decoded on threads of their own (host::ImagePreparer),
// turned into bitmaps on the main thread once a frame, and in tile mode
// handed to the renderer to upload ahead, a band's worth a frame
// (display::TextureUploads).
// When the asset is then loaded (BkAssets::getBitmapData), the prepared
// bitmap is taken instead of reading the file again: the same pixels, and a
// broken or unreadable file gives the same reported problem.
//
// Graphics a screen will show again (a song restarted, the next song of a
// week on the same stage) are kept in the graphic cache through the switch
// instead, so they are neither read nor uploaded again.
//
// A prepared picture is taken once. One nobody took is let go at the second
// state switch after it was asked for: the screen that asked and the screen it
// opens both have their chance. Its bitmap is freed later, one an update from
// the frame after the switch, so the switch's frame does not pay for it. Any change of the asset libraries drops all.
// Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace display {
class BitmapData;
}  // namespace display

namespace brindlekit {

class BkPreparedImages {
 public:
  BkPreparedImages() = delete;

  // Threads the decodes run on.
  static constexpr int THREADS = 2;

  // Starts preparing the image assets of these ids ("library:path"). Ids
  // already prepared, and ids no library lists as an image, are left alone;
  // nothing is prepared while BkAssets::bitmapLoader replaces the libraries.
  static void prepare(const std::vector<std::string>& ids);
  // Once a frame (the game object's draw): finished decodes become bitmaps.
  static void update();
  // The bitmap prepared for `id`, taken out (a later load reads the file
  // again); a decode still running is waited for. Null when `id` was not
  // prepared. Throws rt::Error with the message loading would give when the
  // file could not be read or decoded.
  static rt::Ref<display::BitmapData> take(const std::string& id);
  // Ids prepared and not yet taken or let go.
  static bool isPrepared(const std::string& id);
  // Prepared, and made a bitmap (or found broken) by an update.
  static bool isReady(const std::string& id);
  static std::size_t count();
  // Bitmaps let go at a switch and not yet freed: they are freed one an
  // update from the frame after the switch's.
  static std::size_t leavingCount();
  // A state switch, before the old state goes: what was asked for before the
  // last switch goes, and the pictures the coming state shows first
  // (BkState::imagesShownFirst) are kept in the graphic cache through the
  // switch when it holds them, else prepared.
  static void onStateSwitch(const std::vector<std::string>& shownFirst = {});
  // After the coming state's create: the kept graphics are left to the cache's
  // own rules again (in use, they stay; unused, the next switch lets them go).
  static void onStateCreated();
  // Lets everything go; the threads stay for later preparations.
  static void clear();
  // Lets everything go and stops the threads (BkG::shutdown).
  static void shutdown();
};

}  // namespace brindlekit

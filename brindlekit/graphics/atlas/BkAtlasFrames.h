#pragma once
// The frames of a texture atlas: one cached graphic and the named, possibly trimmed,
// turned or mirrored frames an atlas description cuts from it. The static readers build
// one collection per graphic and register it there; every later request for the same
// graphic gets that collection back without reading the description again.
//
// A description is read completely before anything is registered: a malformed or
// truncated one throws rt::Error and leaves the graphic without an atlas collection, so
// the next request reads again instead of receiving half a collection.
#include <functional>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/atlas/BkAtlasRecord.h"
#include "brindlekit/graphics/atlas/BkLibGdxReader.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"

namespace brindlekit {

class BkAtlasFrames : public BkFramesCollection {
 public:
  // Description text: an asset id, whose text is read, or the description itself.
  using Description = std::optional<std::string>;

  explicit BkAtlasFrames(rt::Ref<BkGraphic> parent, rt::Ref<BkPoint> border = nullptr);

  // The graphic's atlas collection with that border (zero when none is given), or null.
  // A weak border goes back to its pool.
  static rt::Ref<BkAtlasFrames> findFrame(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkPoint> border = nullptr);

  // Each reader returns null when the source yields no graphic, or when the graphic has
  // no atlas collection yet and the description is null.
  static rt::Ref<BkAtlasFrames> fromSparrow(const BkGraphicAsset& source, const Description& description);
  static rt::Ref<BkAtlasFrames> fromTexturePackerJson(const BkGraphicAsset& source, const Description& description);
  static rt::Ref<BkAtlasFrames> fromTexturePackerJson(const BkGraphicAsset& source, const rapidjson::Value& document);
  static rt::Ref<BkAtlasFrames> fromTexturePackerXml(const BkGraphicAsset& source, const Description& description);
  static rt::Ref<BkAtlasFrames> fromLibGdx(const BkGraphicAsset& source, const Description& description);
  static rt::Ref<BkAtlasFrames> fromSpriteSheetPacker(const BkGraphicAsset& source, const Description& description);

  // Adds the frame of one TexturePacker JSON entry to the collection.
  static void texturePackerHelper(const std::optional<std::string>& name, const rapidjson::Value& data,
                                  const rt::Ref<BkAtlasFrames>& collection);
  static BkLibGdxReader::Dimensions getDimensions(std::string_view line) {
    return BkLibGdxReader::getDimensions(line);
  }

  // The same frames with the border added around each; found again when asked twice.
  rt::Ref<BkFramesCollection> addBorder(const rt::Ref<BkPoint>& border) override;

  // Adds one record's frame (the first frame of a name wins).
  void addRecord(const BkAtlasRecord& record);

 private:
  // `origin` names the description in messages: its asset id, or the graphic's key.
  using Reader = std::function<BkAtlasRecords(std::string_view text, const std::string& origin)>;
  static rt::Ref<BkAtlasFrames> read(const BkGraphicAsset& source, const Description& description,
                                     const Reader& reader);
  static rt::Ref<BkGraphic> graphicOf(const BkGraphicAsset& source);
  static rt::Ref<BkAtlasFrames> fromRecords(const rt::Ref<BkGraphic>& graphic, const BkAtlasRecords& records);
};

}  // namespace brindlekit

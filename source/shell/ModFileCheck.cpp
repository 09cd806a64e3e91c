/*
 * Judges a replacement by running the real reader for its kind and turning whatever it throws into
 * the returned reason. Decoded results are discarded, since only success or failure matters here.
 */
#include "source/shell/ModFileCheck.h"

#include <exception>
#include <string_view>

#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "runtime/Json.h"
#include "runtime/StringTools.h"
#include "runtime/Xml.h"

namespace beatwick {

std::string ModFileCheck::extensionOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/readme" has no extension, while
  // "a/Pic.PNG" gives "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return rt::StringTools::toLowerCase(file.substr(dot + 1));
}

bool ModFileCheck::isUtf8Text(const std::vector<uint8_t>& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead == 0) return false;
    // The lead byte's high bits give the sequence length: 0xC3 shifted right by 5 is 0x6, so two
    // bytes. A stray continuation byte such as 0x80 matches no case and gives 0, which is refused.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The bounds test must come before the loop below, which would otherwise read past the end of
    // a sequence cut short.
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string ModFileCheck::problemOf(const std::string& packFile, const std::string& modFile,
                                    const std::vector<uint8_t>& bytes) {
  const std::string extension = extensionOf(packFile);
  try {
    if (extension == "png") {
      host::Image::decodePng(bytes, modFile);
      return "";
    }
    if (extension == "ogg") {
      host::AudioBuffer::fromOgg(bytes, modFile, true);
      return "";
    }
    // Applies to JSON and XML too, so the parsers below are handed only text that passed this
    // check.
    if (!isUtf8Text(bytes)) return "it is not UTF-8 text";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (extension == "json") rt::Json::parse(text);
    if (extension == "xml") rt::Xml::parse(text, modFile);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

}  // namespace beatwick

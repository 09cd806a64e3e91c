/*
 * Opens the decoder during construction, ready for takeDecoder to hand over.
 */
#include "source/cutscene/WebmIoFile.h"

namespace beatwick {

WebmIoFile::WebmIoFile(const std::string& path) : path_(path), decoder_(std::make_unique<WebmDecoder>(path)) {}

}  // namespace beatwick

#include "host/Preloader.h"

#include "host/AssetLibrary.h"

namespace host {

Preloader::Preloader() = default;
Preloader::~Preloader() = default;

}  // namespace host

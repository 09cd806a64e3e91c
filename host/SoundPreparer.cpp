/*
 * Queues each decode as a job under its key, dropping the oldest jobs first when full.
 */
#include "host/SoundPreparer.h"

#include <utility>

namespace host {

void SoundPreparer::prepare(const std::string& key, AssetFile file, AudioBuffer::Keeping keeping) {
  // Checked before making room, so a repeated request drops nothing.
  if (jobs_.isPrepared(key)) return;
  while (jobs_.count() >= MOST_PREPARED) jobs_.drop(jobs_.oldest().value());
  jobs_.start(key, [file = std::move(file), keeping] { return AudioBuffer::decode(file.read(), file.origin(), keeping); });
}

}  // namespace host

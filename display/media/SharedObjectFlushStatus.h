#pragma once
// What a flush achieved: written, or left for later.
namespace display {

enum class SharedObjectFlushStatus {
  FLUSHED = 0,
  PENDING = 1,
};

}  // namespace display

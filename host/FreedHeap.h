#pragma once
// How the C library's heap keeps the memory the game frees: kept for reuse
// while frames run, given back to the system when the screen changes. With
// another C library both do nothing.
namespace host {

// Applied once, before the GL driver and the game's threads start (the
// window does it when it opens).
void keepFreedHeapForReuse();

// Hands the heap's free pages back to the system. For a change of screen,
// once the new screen is set up: what the old one and the new one's loading
// freed leaves the process instead of staying resident for the next song.
void giveFreedHeapBack();

}  // namespace host

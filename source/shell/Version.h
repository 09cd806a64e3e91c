#pragma once
// What the application description reports about this build.
namespace beatwick {

inline constexpr const char* kGameTitle = "Beatwick";
inline constexpr const char* kGameVersion = "0.2.7.1";
inline constexpr const char* kGameBuild = "192";

}  // namespace beatwick

namespace beatwick {

// The engine version the menus and the play HUD show ("VE 1.5.2").
inline constexpr const char* kEngineVersion = "1.5.2";

}  // namespace beatwick

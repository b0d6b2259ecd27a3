#pragma once
// Registers every scene and template of the game with the engine's registries.
namespace content {
// Drivable surfaces (road, ramps, ground): the opponent's obstacle rays look past them.
inline constexpr int kGroundLayer = 8;
void registerAll();
}  // namespace content

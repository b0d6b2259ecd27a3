#pragma once
// Object tags that the race tests.
namespace tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* AITruck = "AITruck";
inline constexpr const char* Sand = "Sand";
inline constexpr const char* Boundary = "Boundary";
inline constexpr const char* Destructible = "Destructible";
inline constexpr const char* MainCamera = "MainCamera";
}  // namespace tags

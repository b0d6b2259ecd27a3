#pragma once
// Stored-settings keys shared by the subsystems.
#include <string>

namespace keys {
inline constexpr const char* CurTheme = "CurTheme";
inline constexpr const char* CurLevel = "CurLevel";
inline constexpr const char* TotalCoins = "totalCoins";
inline constexpr const char* STruck = "STruck";
inline constexpr const char* TryOnce = "TryOnce";
inline constexpr const char* NewComer = "NewComer";
inline constexpr const char* FinalTheme = "FinalTheme";
inline constexpr const char* MissionCount = "MissionCount";
inline constexpr const char* Nickname = "nickname";
inline constexpr const char* Avatar = "avatar";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Music = "Music";
inline constexpr const char* ControlType = "ControlType";
inline constexpr const char* Quality = "Quality";
inline constexpr const char* BenchmarkTier = "BenchmarkTier";
inline constexpr const char* BenchmarkScore = "BenchmarkScore";
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* DebugTime = "DebugTime";
// The maker's server address (https), from which the house adverts' game list comes.
inline constexpr const char* SelfAdsHost = "SelfAdsHost";

// Themes 0 .. 3 ("CurTheme"); "Theme0FLevel" .. "Theme3FLevel": the furthest unlocked level of each.
inline constexpr int kThemeCount = 4;
inline std::string themeFurthestLevel(int theme) { return "Theme" + std::to_string(theme) + "FLevel"; }
// "PlayerStatus" + truck index: 1 when the truck is owned.
inline std::string playerStatus(int truck) { return "PlayerStatus" + std::to_string(truck); }
}  // namespace keys

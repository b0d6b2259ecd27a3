#pragma once
// The maker's web addresses that the game opens in the browser.
namespace content::site {
inline constexpr const char* kWebHost = "https://offroad-monster-trucks.example";
inline constexpr const char* kTermsOfServices = "https://offroad-monster-trucks.example/Terms-Of-Services.html";
inline constexpr const char* kPrivacyPolicy = "https://offroad-monster-trucks.example/Privacy-Policy.html";
// The game's page in the store, where the review prompt leads.
inline constexpr const char* kStorePage = "https://store.offroad-monster-trucks.example/offroad";
}  // namespace content::site

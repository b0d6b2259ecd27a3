#pragma once
// The maker's list of other games, as its server answers it, read into plain records by field name.
// Fields the records do not name are ignored; a field of the wrong type keeps its default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One listed game.
struct SelfAdsGame {
  std::string game_name;
  std::string apple_link;
  std::string google_link;
  std::string huwaie_link;
  std::string logo_landscape;
  std::string logo_potrait;
  std::string feature_landscape;
  std::string feature_potrait;
};

// The list's root object.
struct SelfAdsList {
  std::string response;
  std::vector<SelfAdsGame> games;
};

// The list in `body`; nothing when the body is empty or is not a JSON object.
std::optional<SelfAdsList> readSelfAdsList(std::string_view body);

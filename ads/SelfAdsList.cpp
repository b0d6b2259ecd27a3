/*
 * Turns the server's answer into plain records. readSelfAdsList parses the text and checks its
 * root, then the readJson functions fill the list and its games by field name.
 */
#include "ads/SelfAdsList.h"

#include "engine/services/Json.h"

namespace {
using engine::Json::field;
}

void readJson(const nlohmann::json& j, SelfAdsGame& g) {
  field(j, "game_name", g.game_name);
  field(j, "apple_link", g.apple_link);
  field(j, "google_link", g.google_link);
  field(j, "huwaie_link", g.huwaie_link);
  field(j, "logo_landscape", g.logo_landscape);
  field(j, "logo_potrait", g.logo_potrait);
  field(j, "feature_landscape", g.feature_landscape);
  field(j, "feature_potrait", g.feature_potrait);
}

void readJson(const nlohmann::json& j, SelfAdsList& l) {
  field(j, "response", l.response);
  field(j, "games", l.games);
}

std::optional<SelfAdsList> readSelfAdsList(std::string_view body) {
  if (body.empty()) return std::nullopt;
  // Parsed here rather than through Json::parse: a bad list is not worth a log line.
  const auto j = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  // Broken text arrives as a discarded value, not an exception. An array is refused too, while {}
  // passes as a list without games.
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  SelfAdsList list;
  engine::Json::read(j, list);
  return list;
}

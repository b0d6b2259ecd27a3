// The game list as any server might answer it: reading never crashes or throws, and what was read
// reads back the same once written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/SelfAdsList.h"

namespace {
// The key names, odd spellings included, must match those the reader looks up; a field written
// under another name would be lost on rereading and fail the comparison.
nlohmann::json written(const SelfAdsList& l) {
  nlohmann::json games = nlohmann::json::array();
  for (const SelfAdsGame& g : l.games)
    games.push_back({{"game_name", g.game_name}, {"apple_link", g.apple_link}, {"google_link", g.google_link},
                     {"huwaie_link", g.huwaie_link}, {"logo_landscape", g.logo_landscape}, {"logo_potrait", g.logo_potrait},
                     {"feature_landscape", g.feature_landscape}, {"feature_potrait", g.feature_potrait}});
  return {{"response", l.response}, {"games", games}};
}
// Covers the same fields that written puts out. A new field belongs in both, or the round trip
// does not test it.
bool same(const SelfAdsGame& a, const SelfAdsGame& b) {
  return a.game_name == b.game_name && a.apple_link == b.apple_link && a.google_link == b.google_link &&
         a.huwaie_link == b.huwaie_link && a.logo_landscape == b.logo_landscape && a.logo_potrait == b.logo_potrait &&
         a.feature_landscape == b.feature_landscape && a.feature_potrait == b.feature_potrait;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto list = readSelfAdsList(body);
  // A refusal is a proper answer to arbitrary bytes; only a list that was read has to survive the
  // round trip.
  if (!list) return 0;
  const auto again = readSelfAdsList(written(*list).dump());
  // The counts are compared first because the loop below indexes both lists by the first one's
  // size.
  if (!again || again->response != list->response || again->games.size() != list->games.size()) std::abort();
  for (std::size_t i = 0; i < list->games.size(); ++i)
    if (!same(again->games[i], list->games[i])) std::abort();
  return 0;
}

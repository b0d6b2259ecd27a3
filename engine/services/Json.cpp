/*
 * Parses JSON text with exceptions off, so malformed text arrives as a discarded value and leaves
 * as a logged nullopt.
 */
#include "engine/services/Json.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> Json::parse(std::string_view text) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Log::warning(fmt::format("Json: malformed text ({} bytes)", text.size()));
    return std::nullopt;
  }
  return j;
}

}  // namespace engine

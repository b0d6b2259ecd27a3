#pragma once
// Fills plain records from JSON by field name: a missing field keeps its default, a field of the
// wrong type is ignored, unknown fields are skipped. A record type T opts in with a function
//   void readJson(const nlohmann::json& j, T& record)   (found by argument-dependent lookup)
// that calls Json::field for each of its members.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::Json {

// nullopt (logged) on malformed text; never throws.
std::optional<nlohmann::json> parse(std::string_view text);

template <class T>
void read(const nlohmann::json& j, T& out);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void readValue(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(v);
      } else {
        const auto v = j.get<std::int64_t>();
        if (std::in_range<T>(v)) out = static_cast<T>(v);
      }
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) {
      const auto v = j.get<double>();
      if (std::isfinite(static_cast<T>(v))) out = static_cast<T>(v);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return;
    T items;
    items.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type item{};
      readValue(e, item);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else {
    if (j.is_object()) readJson(j, out);
  }
}
}  // namespace detail

// Sets `out` from j[name] when it is there with a fitting type; otherwise leaves it alone.
template <class T>
void field(const nlohmann::json& j, std::string_view name, T& out) {
  if (!j.is_object()) return;
  const auto it = j.find(name);
  if (it != j.end()) detail::readValue(*it, out);
}

template <class T>
void read(const nlohmann::json& j, T& out) {
  detail::readValue(j, out);
}

// Parses `text` and fills `record`; false (record untouched) when the text is not JSON.
template <class T>
bool readInto(std::string_view text, T& record) {
  const auto j = parse(text);
  if (!j) return false;
  read(*j, record);
  return true;
}

}  // namespace engine::Json

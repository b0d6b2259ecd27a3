#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;

namespace Layers {
// -1 when no layer has that name.
int nameToLayer(std::string_view name);
std::string layerToName(int layer);
LayerMask getMask(std::initializer_list<std::string_view> names);
// Names the user layers (6..31); content does this at start-up.
void define(int layer, std::string name);
}  // namespace Layers

}  // namespace engine

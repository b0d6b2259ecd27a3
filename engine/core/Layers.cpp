/*
 * Keeps one table of 32 layer names, where the index is both the layer number and its bit in a
 * LayerMask. The table is filled with the built-in names on first use, and define overwrites slots
 * in place.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  auto& n = names();
  // Unnamed slots such as 3 are skipped, so an empty name gives -1 and not the first free layer.
  for (int i = 0; i < 32; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::layerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return names()[static_cast<size_t>(layer)];
}

LayerMask Layers::getMask(std::initializer_list<std::string_view> list) {
  LayerMask m = 0;
  for (auto name : list) {
    int l = nameToLayer(name);
    // Unknown names add no bit. "Water" and "UI" give 1<<4 | 1<<5 = 0x30.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

void Layers::define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) {
    Log::error("Layer index out of range: " + std::to_string(layer));
    return;
  }
  names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine

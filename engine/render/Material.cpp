/*
 * Keeps a material's colours, floats and textures in three maps keyed by property name. Setters
 * ignore non-finite numbers with a warning and leave the old value, so what they store can go to a
 * shader unchecked. Getters never add an entry: a missing property reads as white, the caller's
 * fallback, no texture, offset 0 or scale 1.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool finite(Vec4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
void rejected(std::string_view what, std::string_view property) {
  Log::warning("Material: ignoring non-finite " + std::string(what) + " for " + std::string(property));
}
}  // namespace

// Puts "_Color" in the map at once, so hasColor("_Color") holds from the start. This write skips
// the finite check that setColor() makes.
Material::Material(ShaderKind shaderKind, Vec4 c) : shader(shaderKind) { colors_["_Color"] = c; }

Vec4 Material::getColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Vec4(1.0f) : it->second;
}

void Material::setColor(std::string_view property, Vec4 c) {
  if (!finite(c)) return rejected("colour", property);
  colors_.insert_or_assign(std::string(property), c);
}

bool Material::hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float v) {
  if (!std::isfinite(v)) return rejected("float", property);
  floats_.insert_or_assign(std::string(property), v);
}

// A non-finite t counts as 0. Properties held by only one side keep this material's own value, and
// textures are left alone. For example 0.2 to 0.6 at t = 0.25 gives 0.3. `from` or `to` may be
// this material, since assigning to a std::map entry keeps its iterators valid.
void Material::lerp(const Material& from, const Material& to, float t) {
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  for (const auto& [name, a] : from.colors_)
    if (auto b = to.colors_.find(name); b != to.colors_.end()) colors_.insert_or_assign(name, a + (b->second - a) * t);
  for (const auto& [name, a] : from.floats_)
    if (auto b = to.floats_.find(name); b != to.floats_.end()) floats_.insert_or_assign(name, a + (b->second - a) * t);
}

// Adds a default slot when there is none; use findSlot() for reads so that they don't grow the
// map.
Material::TextureSlot& Material::slot(std::string_view property) {
  auto it = textures_.find(property);
  if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
  return it->second;
}

const Material::TextureSlot* Material::findSlot(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : &it->second;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->texture : nullptr;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
  TextureSlot& s = slot(property);
  s.texture = std::move(t);
  // A slot holds a texture or a render target, not both. Offset and scale survive the swap.
  s.target.reset();
}

std::shared_ptr<RenderTexture> Material::getRenderTexture(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->target : nullptr;
}

void Material::setTexture(std::string_view property, std::shared_ptr<RenderTexture> t) {
  TextureSlot& s = slot(property);
  s.target = std::move(t);
  s.texture.reset();
}

Vec2 Material::textureOffset(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->offset : Vec2(0.0f);
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  // Checked before slot() so that a rejected value doesn't leave an empty slot behind.
  if (!finite(offset)) return rejected("texture offset", property);
  slot(property).offset = offset;
}

Vec2 Material::textureScale(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->scale : Vec2(1.0f);
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
  if (!finite(scale)) return rejected("texture scale", property);
  slot(property).scale = scale;
}

}  // namespace engine

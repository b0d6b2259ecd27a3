#pragma once
// Textures loaded by path: content registers how to make each one (generated in code or decoded
// from bytes) and the first load makes it; later loads share it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

namespace Textures {
// Replaces any earlier registration of that path (and drops its made texture).
void add(std::string path, std::function<std::shared_ptr<Texture>()> make);
// Null, with a logged warning, when nothing is registered at that path or its maker fails.
std::shared_ptr<Texture> load(std::string_view path);
bool has(std::string_view path);
void clear();
}  // namespace Textures

}  // namespace engine

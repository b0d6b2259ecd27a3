/*
 * Maps paths to texture makers and caches what each one makes. add stores a maker, load runs it on
 * first request and hands out the shared result.
 */
#include "engine/render/Textures.h"

#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::Textures {
namespace {
// made stays null until a load succeeds.
struct Entry {
  std::function<std::shared_ptr<Texture>()> make;
  std::shared_ptr<Texture> made;
};
// The registry of texture assets, filled by content at start-up.
std::map<std::string, Entry, std::less<>>& registry() {
  // The transparent comparator lets find take a string_view without building a string.
  static std::map<std::string, Entry, std::less<>> entries;
  return entries;
}
}  // namespace

void add(std::string path, std::function<std::shared_ptr<Texture>()> make) {
  if (!make) {
    Log::warning("Textures: no maker given for \"" + path + "\"");
    return;
  }
  registry().insert_or_assign(std::move(path), Entry{std::move(make), nullptr});
}

std::shared_ptr<Texture> load(std::string_view path) {
  auto it = registry().find(path);
  if (it == registry().end()) {
    Log::warning("Textures: nothing registered at \"" + std::string(path) + "\"");
    return nullptr;
  }
  Entry& e = it->second;
  // A failed maker leaves made null, so the next load tries it again.
  if (!e.made) {
    try {
      e.made = e.make();
    } catch (const std::exception& ex) {
      Log::error("Textures: making \"" + std::string(path) + "\" failed: " + ex.what());
    }
    if (!e.made) Log::warning("Textures: \"" + std::string(path) + "\" made no texture");
  }
  return e.made;
}

bool has(std::string_view path) { return registry().find(path) != registry().end(); }

// Textures that callers still hold live on through their shared pointers.
void clear() { registry().clear(); }

}  // namespace engine::Textures

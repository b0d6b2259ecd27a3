/*
 * Keeps one program-wide table of scenes keyed by build index and turns a name or an index into a
 * SceneInfo. The load functions resolve their argument against that table and hand the result to
 * the current Engine, which does the loading. A failed lookup is logged here and still passed on,
 * with build index -1, so the engine has to check valid() itself. Scenes must be added before a
 * load asks for them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Entry {
  std::string name;
  SceneBuilder builder;
};
std::map<int, Entry>& scenes() {
  static std::map<int, Entry> s;
  return s;
}
// Lengths are compared first, so the three-iterator equal cannot read past the end of b. The casts
// matter because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// An index already in use gets the new name and builder. Use 0 or above, as valid() rejects
// negative indexes.
void SceneList::add(int buildIndex, std::string name, SceneBuilder builder) {
  scenes()[buildIndex] = {std::move(name), std::move(builder)};
}
void SceneList::clear() { scenes().clear(); }
int SceneList::count() { return static_cast<int>(scenes().size()); }

SceneInfo SceneList::find(std::string_view name) {
  // The map is walked in ascending index order, so of two names that differ only in case the
  // lowest index wins.
  for (auto& [index, e] : scenes())
    if (sameName(e.name, name)) return {e.name, index};
  return {};
}
SceneInfo SceneList::find(int buildIndex) {
  auto it = scenes().find(buildIndex);
  if (it == scenes().end()) return {};
  return {it->second.name, buildIndex};
}
const SceneBuilder* SceneList::builder(int buildIndex) {
  auto it = scenes().find(buildIndex);
  return it == scenes().end() ? nullptr : &it->second.builder;
}

namespace {
SceneInfo resolve(std::string_view name) {
  SceneInfo s = SceneList::find(name);
  if (!s.valid())
    Log::error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the scene list");
  return s;
}
SceneInfo resolve(int index) {
  SceneInfo s = SceneList::find(index);
  if (!s.valid()) Log::error("Scene with build index " + std::to_string(index) + " couldn't be loaded: it is not in the scene list");
  return s;
}
}  // namespace

void SceneManager::loadScene(std::string_view name) { Engine::current().loadScene(resolve(name)); }
void SceneManager::loadScene(int buildIndex) { Engine::current().loadScene(resolve(buildIndex)); }
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  return Engine::current().loadSceneAsync(resolve(name));
}
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  return Engine::current().loadSceneAsync(resolve(buildIndex));
}
SceneInfo SceneManager::activeScene() { return Engine::current().activeScene(); }

}  // namespace engine

/*
 * Builds a game object around the transform it owns as its first component, and passes activation,
 * attachment and lookups on to an engine. Member calls go to the object's own engine if it has
 * one, while the static lookups search whichever engine is current.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::make_shared<Transform>();
  t->owner_ = this;
  // components_ holds the shared owner that keeps this raw pointer valid; take it before the move
  // below empties t.
  transform_ = t.get();
  components_.push_back(std::move(t));
}

Engine& GameObject::engine() const { return engine_ ? *engine_ : Engine::current(); }

void GameObject::setActive(bool on) { engine().setActive(*this, on); }

void GameObject::attach(std::shared_ptr<Component> c) { engine().attachComponent(*this, std::move(c)); }

GameObject* GameObject::find(std::string_view n) {
  GameObject* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    // The lambda cannot end the walk, so the first match is kept by ignoring later ones.
    if (!found && o.name == n) found = &o;
  });
  return found;
}

GameObject* GameObject::findWithTag(std::string_view t) {
  GameObject* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    if (!found && o.tag == t) found = &o;
  });
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  Engine::current().forEachObject([&](GameObject& o) {
    if (o.tag == t) out.push_back(&o);
  });
  return out;
}

}  // namespace engine

/*
 * Two key-driven switches run independently of each other. Outlines are child objects placed under
 * box colliders, and while they are on, render() gathers the shapes that enabled behaviours draw
 * and passes them to the scene renderer for the same frame. The layout camera is one extra object
 * whose handle also serves as its on/off state. A newly loaded scene has boxes without outlines,
 * so sceneLoaded() adds them while the switch is on.
 */
#include "DevAids.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "race/GameManager.h"
#include "race/dev/CameraTransition.h"
#include "race/dev/ColliderGizmoDrawer.h"

using namespace engine;

namespace app {
namespace {
constexpr const char* kOutline = "ColliderOutline";
constexpr const char* kLayoutCamera = "LayoutCamera";

// What the layout camera looks down on: the player's truck in a race, else what the scene shows.
Vec3 layoutTarget() {
  if (GameManager* gm = GameManager::instance.get(); gm && gm->player) return gm->player->transform().position();
  if (Camera* main = Camera::main()) return main->transform().position() + main->transform().forward() * 20.0f;
  return Vec3(0.0f);
}
}  // namespace

DevAids::DevAids(bool outlines, bool keys) : outlines_(outlines), keys_(keys) {}

bool DevAids::keysInThisBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void DevAids::beginFrame() {
  if (!keys_) return;
  if (Input::getKeyDown(Key::F9)) setOutlines(!outlines_);
  if (Input::getKeyDown(Key::F10)) setLayoutCamera(!camera_);
}

void DevAids::sceneLoaded() {
  if (outlines_) outlineColliders();
}

void DevAids::setOutlines(bool on) {
  outlines_ = on;
  Log::info(std::string("Development aids: collider outlines ") + (on ? "on" : "off"));
  if (on)
    outlineColliders();
  else
    removeOutlines();
}

void DevAids::setLayoutCamera(bool on) {
  // A repeated request changes nothing, so a second layout camera is not created over the first
  // and switching off never destroys an empty handle.
  if (on == static_cast<bool>(camera_)) return;
  Log::info(std::string("Development aids: layout camera ") + (on ? "on (Space blends it)" : "off"));
  if (!on) {
    engine::destroy(camera_);
    camera_ = Ref<GameObject>();
    return;
  }
  const Vec3 target = layoutTarget();
  GameObject& o = Engine::current().createObject(kLayoutCamera);
  // The offset follows the world axes: a target at (10, 0, 20) puts the camera at (10, 70, -25),
  // looking down at about 57 degrees.
  o.transform().setPosition(target + Vec3(0.0f, 70.0f, -45.0f));
  o.transform().lookAt(target);
  auto* cam = o.addComponent<Camera>();
  cam->depth = 100.0f;  // over every camera of the scene
  cam->farClipPlane = 2000.0f;
  cam->orthographicSize = 45.0f;
  auto* blend = o.addComponent<CameraTransition>();
  blend->mainCamera = Ref<Camera>(cam);
  camera_ = Ref<GameObject>(o);
}

void DevAids::render() {
  if (!outlines_) return;
  drawing_.capture();
  if (RenderSystem* r = RenderSystem::current(); r && r->sceneRenderer()) drawing_.queue(*r->sceneRenderer());
}

void outlineColliders() {
  if (!Engine::hasCurrent()) return;
  // Boxes are gathered first and outlined afterwards, because creating objects during the walk
  // would change the set being walked.
  std::vector<BoxCollider*> boxes;
  Engine::current().forEachObject(
      [&](GameObject& o) {
        if (o.name == kOutline || o.getComponent<MeshRenderer>()) return;
        for (BoxCollider* b : o.getComponents<BoxCollider>()) boxes.push_back(b);
      },
      true);
  int added = 0;
  for (BoxCollider* b : boxes) {
    Transform& t = b->transform();
    // One outline child is enough to skip the box, so calling this again, from a key or a scene
    // load, adds no duplicates.
    bool outlined = false;
    for (Transform* c : t.children()) outlined = outlined || c->gameObject().name == kOutline;
    if (outlined) continue;
    GameObject& o = Engine::current().createObject(kOutline, &t);
    o.transform().setLocalScale(b->size());
    o.addComponent<ColliderGizmoDrawer>();
    ++added;
  }
  Log::info("Development aids: " + std::to_string(added) + " colliders outlined");
}

void removeOutlines() {
  if (!Engine::hasCurrent()) return;
  std::vector<GameObject*> outlines;
  Engine::current().forEachObject([&](GameObject& o) { if (o.name == kOutline) outlines.push_back(&o); }, true);
  for (GameObject* o : outlines) engine::destroy(o);
}

}  // namespace app

#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_Waypoint.h"

using namespace engine;

namespace app {
namespace {
bool usable(const NWH_AIWaypointsContainer* c) {
  return c && c->gameObject().activeInHierarchy() && !c->waypoints.empty();
}

Vec3 at(const std::vector<Ref<NWH_Waypoint>>& points, int i) { return points[static_cast<size_t>(i)]->transform().position(); }

// A waypoint is behind once the truck is near it or past the line across the track there. This goes
// by the track, not by where the truck points, so a truck knocked round still aims up the track.
bool passed(const std::vector<Ref<NWH_Waypoint>>& points, int i, Vec3 truck) {
  const int n = static_cast<int>(points.size());
  if (!points[static_cast<size_t>(i)]) return true;
  const Vec3 p = at(points, i);
  const Vec3 d = truck - p;
  if (glm::length(Vec2(d.x, d.z)) < 10.0f) return true;
  const int from = i > 0 ? i - 1 : std::min(1, n - 1);
  if (from == i || !points[static_cast<size_t>(from)]) return false;
  Vec3 along = i > 0 ? p - at(points, from) : at(points, from) - p;
  along.y = 0.0f;
  return glm::dot(Vec3(d.x, 0.0f, d.z), along) > 0.0f;
}
}  // namespace

// The waypoints of the level that is switched on, looked up again only once they are gone or off.
NWH_AIWaypointsContainer* Autopilot::liveWaypoints() {
  if (usable(path_.get())) return path_.get();
  path_ = nullptr;
  for (auto* c : findObjectsOfType<NWH_AIWaypointsContainer>())
    if (usable(c)) {
      path_ = Ref<NWH_AIWaypointsContainer>(c);
      break;
    }
  return path_.get();
}

namespace {
// A player drives while the race screen shows the driving controls.
bool controlsShown() {
  UIManager* ui = UIManager::instance.get();
  return ui && ui->controlsPanel && ui->controlsPanel->activeInHierarchy();
}
}  // namespace

void Autopilot::beginFrame() {
  GameManager* gm = GameManager::instance.get();
  VehicleController* car = gm ? gm->playerControl.get() : nullptr;
  // A truck whose engine is off (the demo shows its controls before its gas button) is waiting, not stuck.
  if (!car || !controlsShown() || !car->isEngineRunning()) {
    stuckFor_ = reverseFor_ = 0.0f;
    Input::setAxisOverride("Vertical", 0.0f);
    Input::setAxisOverride("Horizontal", 0.0f);
    return;
  }
  if (truck_.get() != &car->gameObject()) {
    truck_ = Ref<GameObject>(car->gameObject());
    next_ = 0;
  }
  NWH_AIWaypointsContainer* path = liveWaypoints();
  if (!path) return;
  const auto& points = path->waypoints;
  Transform& t = car->transform();
  while (next_ < static_cast<int>(points.size()) && passed(points, next_, t.position())) ++next_;
  if (next_ >= static_cast<int>(points.size())) next_ = static_cast<int>(points.size()) - 1;
  // Aim a little further on than the next waypoint, for a smoother line.
  const auto& near = points[static_cast<size_t>(std::max(next_, 0))];
  const auto& far = points[static_cast<size_t>(std::min(next_ + 1, static_cast<int>(points.size()) - 1))];
  if (!near || !far) return;
  Vec3 aim = (near->transform().position() + far->transform().position()) * 0.5f;
  Vec3 local = t.inverseTransformPoint(aim);
  float angle = glm::degrees(std::atan2(local.x, std::max(local.z, 0.1f)));
  float steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);

  float speed = car->signedSpeed();
  float dt = Time::deltaTime();
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    Input::setAxisOverride("Vertical", -1.0f);
    Input::setAxisOverride("Horizontal", -steer);
    return;
  }
  stuckFor_ = std::abs(speed) < 1.0f ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ > 2.5f) {
    stuckFor_ = 0.0f;
    reverseFor_ = 1.5f;
  }
  float wanted = std::abs(angle) > 35.0f ? 14.0f : 40.0f;
  Input::setAxisOverride("Vertical", speed > wanted ? 0.0f : 1.0f);
  Input::setAxisOverride("Horizontal", steer);
}

}  // namespace app

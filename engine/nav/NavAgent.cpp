#include "engine/nav/NavAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Gizmos.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

// How far from the mesh (half-sizes of a box) the agent still counts as standing on it. The mesh
// keeps a truck's radius from every edge, and a truck off the track's edge should still find it.
constexpr Vec3 kReach{4.0f, 3.0f, 4.0f};
// Destinations are looked for further out: waypoints float above the ground.
constexpr Vec3 kDestinationReach{5.0f, 10.0f, 5.0f};
// Horizontal slack between the agent and its point in the corridor before it counts as strayed.
constexpr float kStray = 1.0f;
constexpr float kSameDestination = 0.01f;
// A destination that moves less than this slides the end of the corridor instead of a new search.
constexpr float kRetarget = 2.0f;
// Slid ends drift from the shortest way (a chased truck weaves): search afresh now and then.
constexpr int kSlidesPerSearch = 25;
constexpr float kArrive = 0.1f;
constexpr int kMaxPath = 512;
constexpr float kOptimizeRange = 30.0f;

float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

float pathLength(Vec3 from, std::span<const Vec3> corners) {
  float sum = 0.0f;
  for (Vec3 c : corners) {
    sum += glm::distance(from, c);
    from = c;
  }
  return sum;
}

}  // namespace

NavAgent::NavAgent() : corridor_(std::make_unique<dtPathCorridor>()) { corridor_->init(kMaxPath); }

NavAgent::~NavAgent() = default;

void NavAgent::setSetting(float& field, float v, const char* name) {
  if (!std::isfinite(v) || v < 0.0f) {
    Log::warning(std::string("NavAgent: ") + name + " must be finite and not negative; ignored");
    return;
  }
  field = v;
}

void NavAgent::setRadius(float v) { setSetting(radius_, v, "radius"); }
void NavAgent::setHeight(float v) { setSetting(height_, v, "height"); }
void NavAgent::setSpeed(float v) { setSetting(speed_, v, "speed"); }
void NavAgent::setAngularSpeed(float v) { setSetting(angularSpeed_, v, "angularSpeed"); }
void NavAgent::setAcceleration(float v) { setSetting(acceleration_, v, "acceleration"); }
void NavAgent::setStoppingDistance(float v) { setSetting(stoppingDistance_, v, "stoppingDistance"); }

void NavAgent::setAvoidancePriority(int v) {
  if (v < 0 || v > 99) {
    Log::warning("NavAgent: avoidancePriority " + std::to_string(v) + " outside 0..99; ignored");
    return;
  }
  avoidancePriority_ = v;
}

void NavAgent::unbind() {
  placed_ = onMesh_ = hasPath_ = fresh_ = false;
  cornerCount_ = 0;
  replan_ = hasDestination_;
  mesh_.reset();
  meshId_ = nullptr;
}

void NavAgent::onDisable() { unbind(); }

// The path ahead as last planned, without planning again.
void NavAgent::onEditorDraw() {
  if (!onMesh_ || !hasPath_) return;
  Gizmos::setMatrix(Mat4(1.0f));
  Gizmos::setColor({1.0f, 0.8f, 0.1f, 1.0f});
  Vec3 from = toVec(corridor_->getPos());
  for (int i = 0; i < cornerCount_; ++i) {
    Gizmos::drawLine(from, corners_[static_cast<std::size_t>(i)]);
    from = corners_[static_cast<std::size_t>(i)];
  }
}

void NavAgent::resetPath() {
  hasDestination_ = hasPath_ = replan_ = false;
  cornerCount_ = 0;
}

// Brings the agent's placement, corridor and corners up to date with its object's position. Cheap
// when nothing moved; a moved agent slides along its corridor and searches again only when it left it.
void NavAgent::refresh() {
  NavSystem* system = NavSystem::find();
  std::shared_ptr<NavMesh> mesh = system ? system->mesh() : nullptr;
  if (!mesh || mesh->empty() || !isActiveAndEnabled()) {
    if (meshId_ || placed_) unbind();
    return;
  }
  const Vec3 pos = transform().position();
  if (mesh.get() != meshId_) {
    unbind();
    mesh_ = mesh;
    meshId_ = mesh.get();
  } else if (fresh_ && !replan_ && pos == lastPosition_) {
    return;
  }
  lastPosition_ = pos;
  fresh_ = true;
  cornerCount_ = 0;
  if (!isFinite(pos)) {
    onMesh_ = placed_ = hasPath_ = false;
    replan_ = hasDestination_;
    return;
  }
  dtNavMeshQuery* query = mesh->query();
  const dtQueryFilter* filter = &mesh->filter();

  bool tracked = false;
  if (placed_) {
    corridor_->movePosition(&pos.x, query, filter);
    const Vec3 at = toVec(corridor_->getPos());
    tracked = flatDistance(at, pos) <= kStray && std::abs(at.y - pos.y) <= kReach.y;
  }
  if (!tracked) {
    const auto p = mesh->nearest(pos, kReach);
    if (!p) {
      onMesh_ = placed_ = hasPath_ = false;
      replan_ = hasDestination_;
      return;
    }
    // Beside the mesh's edge the corridor's point is as near as the mesh gets: keep it.
    const Vec3 at = toVec(corridor_->getPos());
    const bool besideCorridor =
        placed_ && flatDistance(p->position, at) <= kStray && std::abs(p->position.y - at.y) <= kReach.y;
    if (!besideCorridor) {
      corridor_->reset(p->poly, &p->position.x);
      placed_ = true;
      hasPath_ = false;
      replan_ = hasDestination_;
    }
  }
  onMesh_ = true;
  if (replan_) {
    replan_ = false;
    plan(*mesh);
  }
  if (!hasPath_) return;
  dtPolyRef polys[kMaxCorners];
  cornerCount_ = corridor_->findCorners(&corners_[0].x, cornerFlags_.data(), polys, kMaxCorners, query, filter);
  if (cornerCount_ > 0) {
    // Straightens the corridor ahead for the next steps, as the agent cuts corners.
    const Vec3 ahead = corners_[static_cast<std::size_t>(std::min(1, cornerCount_ - 1))];
    corridor_->optimizePathVisibility(&ahead.x, kOptimizeRange, query, filter);
  }
}

void NavAgent::plan(NavMesh& mesh) {
  hasPath_ = false;
  slides_ = 0;
  const auto goal = mesh.nearest(destination_, kDestinationReach);
  if (!goal) return;
  dtNavMeshQuery* query = mesh.query();
  std::vector<dtPolyRef> polys(kMaxPath);
  int n = 0;
  query->findPath(corridor_->getFirstPoly(), goal->poly, corridor_->getPos(), &goal->position.x, &mesh.filter(),
                  polys.data(), &n, kMaxPath);
  if (n <= 0) return;
  // An unreachable goal leads to the nearest point of the last polygon reached.
  Vec3 end = goal->position;
  const dtPolyRef last = polys[static_cast<std::size_t>(n - 1)];
  if (last != goal->poly) query->closestPointOnPoly(last, &goal->position.x, &end.x, nullptr);
  corridor_->setCorridor(&end.x, polys.data(), n);
  hasPath_ = true;
}

bool NavAgent::setDestination(Vec3 target) {
  if (!isFinite(target)) {
    Log::warning("NavAgent: destination is not finite; ignored");
    return false;
  }
  refresh();
  if (!onMesh_) return false;
  if (hasDestination_ && glm::distance(target, destination_) <= kSameDestination) return true;
  auto mesh = mesh_.lock();
  if (!mesh) return false;
  const auto goal = mesh->nearest(target, kDestinationReach);
  if (!goal) return false;
  destination_ = target;
  hasDestination_ = true;
  fresh_ = false;
  if (hasPath_ && ++slides_ < kSlidesPerSearch &&
      glm::distance(goal->position, toVec(corridor_->getTarget())) <= kRetarget) {
    corridor_->moveTargetPosition(&goal->position.x, mesh->query(), &mesh->filter());
    if (flatDistance(toVec(corridor_->getTarget()), goal->position) > kArrive) replan_ = true;
  } else {
    replan_ = true;
  }
  return true;
}

bool NavAgent::isOnNavMesh() {
  refresh();
  return onMesh_;
}

bool NavAgent::hasPath() {
  refresh();
  return onMesh_ && hasPath_;
}

std::span<const Vec3> NavAgent::corners() {
  refresh();
  return {corners_.data(), static_cast<std::size_t>(cornerCount_)};
}

float NavAgent::cornerDistance(bool& reachesEnd) const {
  reachesEnd = cornerCount_ > 0 && (cornerFlags_[static_cast<std::size_t>(cornerCount_ - 1)] & DT_STRAIGHTPATH_END);
  return pathLength(toVec(corridor_->getPos()), {corners_.data(), static_cast<std::size_t>(cornerCount_)});
}

Vec3 NavAgent::desiredVelocity() {
  refresh();
  if (!onMesh_ || !hasPath_ || cornerCount_ == 0) return Vec3(0.0f);
  bool reachesEnd = false;
  const float left = cornerDistance(reachesEnd);
  const float stop = std::max(stoppingDistance_, kArrive);
  if (reachesEnd && left <= stop) return Vec3(0.0f);
  // From where the object stands (at the mesh's height), so that an agent beside the mesh is led
  // back onto it rather than along its edge.
  const Vec3 at = toVec(corridor_->getPos());
  const Vec3 d = corners_[0] - Vec3(lastPosition_.x, at.y, lastPosition_.z);
  const float len = glm::length(d);
  if (len < 1e-4f) return Vec3(0.0f);
  float v = speed_;
  // Brakes into the destination as hard as the acceleration allows.
  if (reachesEnd) v = std::min(v, std::sqrt(2.0f * acceleration_ * (left - stop)));
  return d * (v / len);
}

float NavAgent::remainingDistance() {
  refresh();
  if (!onMesh_ || !hasPath_) return 0.0f;
  bool reachesEnd = false;
  const float near = cornerDistance(reachesEnd);
  if (reachesEnd) return near;
  auto mesh = mesh_.lock();
  if (!mesh) return near;
  // The end lies beyond the corners kept for steering: walk the whole corridor once.
  std::vector<Vec3> all(kMaxPath);
  std::vector<unsigned char> flags(kMaxPath);
  std::vector<dtPolyRef> polys(kMaxPath);
  const int n = corridor_->findCorners(&all[0].x, flags.data(), polys.data(), kMaxPath, mesh->query(), &mesh->filter());
  return pathLength(toVec(corridor_->getPos()), {all.data(), static_cast<std::size_t>(std::max(n, 0))});
}

}  // namespace engine

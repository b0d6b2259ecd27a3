#pragma once
// An agent on the navigation mesh. It plans a path from its object's position to a destination and
// reports the velocity that would follow it; it never moves its object.
#include <array>
#include <memory>
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class dtPathCorridor;

namespace engine {

class NavMesh;

class NavAgent : public Behaviour {
 public:
  NavAgent();
  ~NavAgent() override;

  // Settings; a negative or non-finite value is logged and ignored. Radius, height, angular speed and
  // avoidance priority are kept for the caller but change nothing: the agent never moves its object
  // and the mesh is made for trucks.
  float radius() const { return radius_; }
  void setRadius(float v);
  float height() const { return height_; }
  void setHeight(float v);
  float speed() const { return speed_; }
  void setSpeed(float v);
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float v);
  float acceleration() const { return acceleration_; }
  void setAcceleration(float v);
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float v);
  int avoidancePriority() const { return avoidancePriority_; }
  void setAvoidancePriority(int v);

  // False when the agent is off the mesh, the target is not near the mesh or not finite. Setting the
  // same destination again costs nothing.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  void resetPath();

  // Within a few metres of the mesh (above, below or beside it).
  bool isOnNavMesh();
  // From the object's position towards the next corner of the path, of length up to speed; zero at
  // the destination, off the mesh and without a path.
  Vec3 desiredVelocity();
  // Along the path from the agent's point on the mesh; 0 without a path.
  float remainingDistance();
  bool hasPath();
  // The next few corners of the path, ending with the destination when it is near.
  std::span<const Vec3> corners();

 protected:
  void onDisable() override;
  void onEditorDraw() override;

 private:
  static constexpr int kMaxCorners = 4;
  void refresh();
  void unbind();
  void plan(NavMesh& mesh);
  float cornerDistance(bool& reachesEnd) const;
  void setSetting(float& field, float v, const char* name);

  float radius_ = 0.5f;
  float height_ = 2.0f;
  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  int avoidancePriority_ = 50;

  std::unique_ptr<dtPathCorridor> corridor_;
  std::weak_ptr<NavMesh> mesh_;
  const NavMesh* meshId_ = nullptr;  // identity only, never followed
  Vec3 lastPosition_{0.0f};
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool placed_ = false;    // corridor holds the agent's polygon
  bool onMesh_ = false;
  bool hasPath_ = false;
  bool replan_ = false;
  bool fresh_ = false;     // corners match lastPosition_
  std::array<Vec3, kMaxCorners> corners_{};
  std::array<unsigned char, kMaxCorners> cornerFlags_{};
  int cornerCount_ = 0;
  int slides_ = 0;  // destination moves taken up without a search
};

}  // namespace engine

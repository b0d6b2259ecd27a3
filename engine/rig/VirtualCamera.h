#pragma once
// A virtual camera: a pose the camera brain may show. Its body places it (follow target with an offset
// in the binding's frame, or a dolly path); its aim turns it (towards the look-at target, else as its own
// transform is turned); its lens and noise finish the picture. The brain computes it each frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/rig/CameraState.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/Noise.h"

namespace engine {

// The frame in which the follow offset and the damping are read.
enum class BindingMode {
  LockToTargetOnAssign,     // the target's rotation at the moment it was assigned
  LockToTargetWithWorldUp,  // the target's heading only
  LockToTarget,             // the target's full rotation
  WorldSpace,               // world axes
  SimpleFollowWithWorldUp,  // behind the target as seen from where the camera is, at the offset's height
};

struct TrackedDolly {
  Ref<DollyPath> path;
  float pathPosition = 0.0f;
  PathUnits positionUnits = PathUnits::PathUnits;
  Vec3 pathOffset{0.0f};  // in the path's frame at that position
  bool autoDolly = false;  // rides to the path point nearest the follow target
  bool rotateWithPath = false;  // without a look-at target, face along the path
};

// Keeps the camera out of whatever stands between it and what it looks at: the camera is pulled in
// along its line of sight to just short of the first thing in the way, and eases back out once the
// way is clear. The rig knows no physics: the scene gives the query.
struct CameraPullIn {
  // Metres from `origin` along the unit `direction` to the first thing in the way; `maxDistance`
  // (or more) when nothing is. `target` is what the camera looks at, which is never in its own way.
  std::function<float(Vec3 origin, Vec3 direction, float maxDistance, Transform& target)> clearDistance;
  float cameraRadius = 0.4f;     // kept between the camera and what it would be inside
  float minimumDistance = 1.5f;  // never nearer its target than this
  float lookHeight = 1.5f;       // the line of sight starts this far above the target's origin
  float returnTime = 0.6f;       // seconds to settle back out once clear
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset{0.0f, 0.0f, -10.0f};
  BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
  Vec3 damping{1.0f, 1.0f, 1.0f};  // seconds to settle on each axis of the binding frame; 0 is rigid
  float lookAtDamping = 0.0f;      // seconds to settle the aim; 0 is rigid
  Lens lens;
  std::optional<CameraNoise> noise;  // shake only when present
  std::optional<TrackedDolly> dolly;
  std::optional<CameraPullIn> pullIn;

  // The pose computed by the last update, noise and lens included.
  const CameraState& state() const { return state_; }
  // Computes this frame's pose; the brain calls it. A second call in the same frame does nothing.
  void updateState(float dt);
  // The next update places the camera outright, without damping from where it was.
  void snap() { hasState_ = false; }

  // Order of the last switch-on; a later one wins a priority tie.
  std::uint64_t activationOrder() const { return activation_; }
  // Enabled cameras on active objects, in the order they were switched on.
  static std::vector<VirtualCamera*> active();

  void onEnable() override;
  void onDisable() override;

 private:
  Vec3 bodyPosition(float dt, Quat& pathRotation, bool& onPath);
  Quat bindingRotation(Vec3 from);
  Quat aim(Vec3 position, float dt, const Quat& pathRotation, bool onPath) const;
  Vec3 pulledIn(Vec3 body, float dt);

  CameraState state_;
  Vec3 body_{0.0f};  // where the body put the camera, before any pull-in: what damping continues from
  float pulled_ = -1.0f;  // the distance shown along the line of sight; < 0 before the first pull-in
  bool hasState_ = false;
  unsigned long updatedFrame_ = ~0ul;
  Ref<Transform> assignedFollow_;
  Quat assignedRotation_ = kIdentity;
  std::uint64_t activation_ = 0;
};

}  // namespace engine

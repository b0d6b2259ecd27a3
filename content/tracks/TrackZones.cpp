#include "content/tracks/TrackZones.h"

#include <algorithm>

#include "common/Tags.h"
#include "content/build/Builder.h"
#include "content/templates/Props.h"
#include "race/cameras/ActionCamsTrigger.h"
#include "race/cameras/SlowMotionCamera.h"
#include "race/zones/MudBehaviour.h"
#include "race/zones/RampJump.h"

using namespace engine;

namespace content {
namespace {

constexpr float kStripWidth = 0.9f;    // boundary strips inside each wall
constexpr float kStripLength = 12.0f;
constexpr float kSharpTurn = 12.0f;    // degrees over 16 m of road: a bend a fast truck can spin off

Quat headingAt(const TrackPath& path, float s) { return lookRotation(path.forward(s)); }

// A box trigger across the road at s, `length` long, its bottom on the road.
GameObject& gate(const char* name, GameObject& parent, const TrackPath& path, float s, float lateral, Vec3 size) {
  return triggerBox(name, parent, path.point(s, lateral) + Vec3(0, size.y * 0.5f, 0), size, headingAt(path, s));
}

MudBehaviour& strip(GameObject& o, MudBehaviour::BehaviourType kind) {
  auto* m = o.addComponent<MudBehaviour>();
  m->behaviour = kind;
  return *m;
}

void buildRampZones(const TrackRecipe& r, const TrackPath& path, GameObject& root) {
  for (std::size_t i = 0; i < r.ramps.size(); ++i) {
    const Ramp& ramp = r.ramps[i];
    const float width = ramp.width > 0.0f ? ramp.width : r.roadWidth;
    GameObject& zone = node("RampZone" + std::to_string(i), root);
    // The lip starts the jump; the ramp itself holds a fast truck straight as it goes up.
    GameObject& lip = gate("RampJump", zone, path, ramp.at - 0.6f, ramp.lateral, {width, 2.0f, 1.2f});
    lip.transform().setPosition(lip.transform().position() + Vec3(0, ramp.height, 0));
    lip.addComponent<RampJump>();
    const float from = ramp.at - ramp.length, mid = ramp.at - ramp.length * 0.5f;
    GameObject& slope = triggerBox("RampSlope", zone, path.point(mid, ramp.lateral) + Vec3(0, ramp.height * 0.5f + 1.0f, 0),
                                   {width, ramp.height + 2.0f, ramp.at - from}, headingAt(path, mid));
    strip(slope, MudBehaviour::BehaviourType::Ramp);
  }
}

// Which way the road turns around s: its turn in degrees over the span (right positive).
float turnAt(const TrackPath& path, float s, float span = 16.0f) {
  return signedAngle(path.forward(s - span * 0.5f), path.forward(s + span * 0.5f), {0, 1, 0});
}

// Strips a little inside each wall: running into one is meeting the wall, which shakes the camera.
// On the outside of a sharp bend the strip also holds a fast truck from spinning off the wall.
void buildBoundaryStrips(const TrackPath& path, GameObject& root, float edge) {
  GameObject& strips = node("BoundaryStrips", root);
  const float lateral = edge - kStripWidth * 0.5f;
  for (float s = 0.0f; s < path.length(); s += kStripLength) {
    const float mid = std::min(s + kStripLength * 0.5f, path.length());
    const float turn = turnAt(path, mid);
    for (float side : {-1.0f, 1.0f}) {
      GameObject& o = gate("BoundaryStrip", strips, path, mid, side * lateral, {kStripWidth, 2.4f, kStripLength});
      o.tag = tags::Boundary;
      const bool outside = std::abs(turn) > kSharpTurn && (turn > 0.0f) == (side < 0.0f);
      if (outside) strip(o, MudBehaviour::BehaviourType::Boundary);
    }
  }
}

void buildProps(const TrackRecipe& r, const TrackPath& path, GameObject& root) {
  GameObject& group = node("Props", root);
  const Transform& level = root.transform();
  for (const Prop& p : r.props)
    instantiate(props::prop(p.kind), level.transformPoint(path.point(p.at, p.lateral)),
                level.rotation() * headingAt(path, p.at), &group.transform());
}

void buildShots(const TrackRecipe& r, const TrackPath& path, GameObject& root) {
  GameObject& group = node("CameraShots", root);
  const Vec3 across{r.roadWidth, 5.0f, 2.0f};
  auto action = [&](const CameraShot& c, ActionCamsTrigger::ActionType type) {
    for (auto [s, event] : {std::pair{c.at, ActionCamsTrigger::ActionEvent::Start}, std::pair{c.until, ActionCamsTrigger::ActionEvent::End}}) {
      auto* a = gate("ActionCam", group, path, s, 0.0f, across).addComponent<ActionCamsTrigger>();
      a->actionType = type;
      a->actionEvent = event;
    }
  };
  for (const CameraShot& c : r.shots) {
    switch (c.shot) {
      case Shot::Jump: gate("JumpCam", group, path, c.at, 0.0f, across).addComponent<CameraViewChanger>(); break;
      case Shot::Coin: gate("CoinCam", group, path, c.at, 0.0f, across).addComponent<CoinCameraChanger>(); break;
      case Shot::Top: action(c, ActionCamsTrigger::ActionType::Top); break;
      case Shot::Down: action(c, ActionCamsTrigger::ActionType::Down); break;
      case Shot::Suspension: action(c, ActionCamsTrigger::ActionType::Suspension); break;
    }
  }
}

}  // namespace

void buildZones(const TrackRecipe& recipe, const TrackPath& path, GameObject& root, float edge) {
  buildRampZones(recipe, path, root);
  buildBoundaryStrips(path, root, edge);
  buildProps(recipe, path, root);
  buildShots(recipe, path, root);
}

}  // namespace content

#include "content/scenes/IntroHandOver.h"

#include <cmath>

#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/build/UiBuilder.h"
#include "content/templates/Effects.h"
#include "content/templates/MonsterTruck.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/intro/RaceStartManager.h"
#include "race/intro/TruckDispatcher.h"
#include "race/truck/MonsterTruckController.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {

// The transporter stands outside the right wall beside the start, facing down the track. Its bed tilts
// down towards the start line, so the monster truck rolls off it on its own once it is released.
constexpr float kSide = 14.0f;      // its centre line, right of the road's
constexpr float kBedTop = 24.0f;    // where its bed is highest, along the track
constexpr float kBedLength = 6.5f;
constexpr float kBedHigh = 2.3f;
constexpr float kBedLow = 0.75f;
constexpr float kRampLength = 3.0f;
constexpr float kArrival = 9.0f;    // where the truck comes to the race start, along the track

const Vec4 kCab = rgb(40, 90, 170), kDark = rgb(40, 40, 46);

// A slab from `low` to `high` (world), `width` across, its top surface on the line between them, with
// dark steel beams along both long sides, flush with its top and reaching below it, so that from above
// it reads framed as a trailer's deck does. The beams are drawn only: the slab is what is met.
GameObject& slab(const char* name, GameObject& parent, Vec3 low, Vec3 high, float width,
                 std::shared_ptr<Material> material) {
  const Vec3 along = high - low;
  const Quat tilt = lookRotation(along);
  const float thick = 0.25f, length = glm::length(along);
  GameObject& o = box(name, parent, (low + high) * 0.5f - tilt * Vec3(0, thick * 0.5f, 0), {width, thick, length},
                      std::move(material), Solid::Static, tilt);
  o.layer = kGroundLayer;
  // In the slab's own unit frame, which its size scales.
  const float rail = 0.16f, depth = 0.45f;
  for (float side : {-1.0f, 1.0f})
    box("Rail", o, {side * (0.5f + rail * 0.5f / width), (thick * 0.5f + 0.01f - depth * 0.5f) / thick, 0},
        {rail / width, depth / thick, 1.0f + 0.1f / length}, kDark, Solid::None);
  return o;
}

GameObject& shot(const char* name, GameObject& parent, Vec3 at, int priority) {
  GameObject& o = node(name, parent, at);
  auto* cam = o.addComponent<VirtualCamera>();
  cam->priority = priority;
  cam->lens.fieldOfView = 55.0f;
  cam->lens.farClipPlane = 1500.0f;
  o.setActive(false);
  return o;
}

}  // namespace

IntroHandOver buildIntroHandOver(const RaceScene& scene, GameObject& level, const TrackPath& path, Vec3 origin) {
  IntroHandOver out;
  GameObject& show = node("IntroTruckShow", level);
  const Vec3 fwd = path.forward(kBedTop), right = path.right(kBedTop);
  // Places are the level's own (its root stands at `origin`, turned by nothing); turning to look at
  // something, or instancing, takes the world's.
  auto at = [&](float s, float lateral = kSide) { return path.point(s, lateral); };
  const Vec3 high = at(kBedTop) + Vec3(0, kBedHigh, 0);
  const Vec3 low = at(kBedTop - kBedLength) + Vec3(0, kBedLow, 0);
  const Vec3 foot = at(kBedTop - kBedLength - kRampLength);

  // The transporter: cab ahead of the bed, chassis under it, the loading ramp that comes down.
  GameObject& carrier = node("Transporter", show);
  const Quat heading = lookRotation(fwd);
  box("Cab", carrier, at(kBedTop + 2.2f) + Vec3(0, 1.7f, 0), {2.8f, 2.6f, 2.6f}, kCab, Solid::Static, heading);
  box("Chassis", carrier, (high + low) * 0.5f - Vec3(0, 0.9f, 0), {2.4f, 0.5f, kBedLength}, kDark, Solid::Static, heading);
  for (float s : {kBedTop + 2.2f, kBedTop - 1.5f, kBedTop - 4.5f})
    for (float side : {-1.0f, 1.0f})
      visual("Wheel", carrier, Mesh::cylinder(0.55f, 0.5f, 16), lit(kDark),
             at(s, kSide + side * 1.25f) + Vec3(0, 0.55f, 0), heading * euler(0, 0, 90));
  // A plank deck, its planks along the bed, and a diamond-plate ramp.
  slab("Bed", carrier, low, high, 3.0f, surface(textures::kWood, TextureMapping::MeshUV, 1.0f));
  auto plate = surface(textures::kMetal, TextureMapping::MeshUV, 2.0f, rgb(125, 128, 134));
  plate->setFloat("_Specular", 0.5f);
  GameObject& ramp = slab("LoadingRamp", show, foot, low, 3.0f, plate);
  ramp.setActive(false);

  // The truck on the bed facing down it, its wheels resting on it: the model for the cutscene, and the
  // live truck in the very same place, switched off until the hand-over.
  const Vec3 down = glm::normalize(low - high);
  const Vec3 normal = glm::normalize(glm::cross(right, down));  // the bed's up
  const Vec3 onBed = (high + low) * 0.5f + down * 0.4f + normal * trucks::kMonsterWheelRadius;
  const Quat pose = lookRotation(down, normal);
  GameObject& dummy = node("MonsterTruckModel", show, onBed, pose);
  trucks::monsterTruckModel(dummy);
  GameObject& slot = node("MonsterTruckSlot", show, onBed, pose);
  GameObject* truck = instantiate(trucks::monsterTruck(), origin + onBed, pose, &slot.transform());
  truck->tag = "Player";  // the intro's truck: what the race start waits for
  truck->getComponent<MonsterTruckController>()->setEnabled(false);
  truck->getComponent<Rigidbody>()->setKinematic(true);
  truck->setActive(false);
  out.truck = truck;

  // Where it arrives: a marker over the spot, confetti, and the trigger of the race start.
  const Vec3 arrival = at(kArrival);
  GameObject& arrow = node("Arrow", show, arrival + Vec3(0, 4.5f, 0));
  visual("Head", arrow, Mesh::cylinder(0.8f, 0.3f, 3), lit(rgb(255, 200, 40)), Vec3(0.0f), euler(90, 0, 0) * euler(0, 0, 30));
  visual("Shaft", arrow, Mesh::box(Vec3(1.0f)), lit(rgb(255, 200, 40)), {0, 1.1f, 0}, kIdentity, {0.5f, 1.6f, 0.3f});
  effects::Burst confetti{rgb(255, 220, 90), 6.0f, 0.4f, 2.0f, 60.0f, true, 0.4f, 40.0f, 200};
  auto& party = effects::particles("Celebration", show, confetti, arrival + Vec3(0, 0.5f, 0), euler(-90, 0, 0));

  // The hand-over's cameras: the first shot of the intro over the start and the transporter, one that
  // rides behind the truck as it rolls down (the race trucks beyond it), and one that faces it where
  // it stops.
  // Behind the start line (the road's path begins there, so the place is reckoned back from it), high
  // enough to look over the end wall.
  GameObject& first = shot("HandOverCam0", show, at(0.0f, 3.0f) - path.forward(0.0f) * 20.0f + Vec3(0, 12.0f, 0), 15);
  first.transform().lookAt(origin + at(10.0f, 5.0f) + Vec3(0, 1.0f, 0));
  first.getComponent<VirtualCamera>()->bindingMode = BindingMode::WorldSpace;
  first.setActive(true);
  // Below the race's own camera: once the race is on, skipped to or not, they never take its place.
  GameObject& follow = shot("HandOverFollowCam", show, onBed, 9);
  auto* followCam = follow.getComponent<VirtualCamera>();
  followCam->follow = Ref<Transform>(truck->transform());
  followCam->lookAt = Ref<Transform>(truck->transform());
  followCam->bindingMode = BindingMode::LockToTargetWithWorldUp;
  followCam->followOffset = {3.0f, 5.5f, -9.0f};  // behind it and above, on the road's side
  followCam->damping = Vec3(0.6f);
  // Up the track from where it stops, looking back over it to the race trucks at the start: the
  // transporter, which goes a second after the truck arrives, stays behind the camera.
  GameObject& celebrate = shot("CelebrationCam", show, at(kArrival + 11.0f, 11.0f) + Vec3(0, 5.5f, 0), 9);
  celebrate.transform().lookAt(origin + at(kArrival + 1.0f, 9.0f) + Vec3(0, 0.5f, 0));
  celebrate.getComponent<VirtualCamera>()->bindingMode = BindingMode::WorldSpace;

  // Its words on screen: a line while it rolls, and a cover while the race trucks take over. They sit
  // on the intro's own cover, which goes when the intro ends (or is skipped): never over the race.
  GameObject& cover = scene.fadeImage->gameObject();
  GameObject& hint = ui::rect("ShowCanvas", cover, {0.5f, 1.0f}, {0, -200}, {1600, 130});
  ui::overScene(ui::label("ShowText", hint, "THE MONSTER TRUCK SHOW!", 80, {0.5f, 0.5f}, {0, 0}, {1600, 120},
                          rgb(255, 210, 60)),
                4.0f);
  hint.setActive(false);
  GameObject& ready = ui::panel("GettingReadyPanel", cover, rgb(12, 14, 20, 1.0f));
  ui::label("GettingReady", ready, "GET READY TO RACE!", 110, {0.5f, 0.5f}, {0, 0}, {1600, 160}, rgb(255, 200, 40));

  // The opponent arrives at its start point: the dispatcher holds it there and lets the truck go.
  GameManager& gm = *scene.manager;
  const Vec3 aiStart = path.point(6.0f, 3.2f);
  GameObject& dispatch = triggerBox("TruckDispatcher", show, aiStart + Vec3(0, 1.5f, 0), {5.0f, 3.0f, 7.0f},
                                    lookRotation(path.forward(6.0f)));
  auto* d = dispatch.addComponent<TruckDispatcher>();
  d->playerTruck = Ref<GameObject>(*truck);
  d->playerDummy = Ref<GameObject>(dummy);
  d->cutSceneCam = Ref<GameObject>(first);
  d->playerFollowCutsceneCam = Ref<GameObject>(follow);
  d->gameplayCanvas = Ref<GameObject>(hint);
  d->truckRampModel = Ref<GameObject>(ramp);

  // All the ground at the foot of the ramp, so that whatever the axes do to it, it arrives.
  GameObject& start = triggerBox("RaceStartManager", show, arrival + Vec3(0, 1.5f, 0), {10.0f, 3.0f, 8.0f}, heading);
  auto* r = start.addComponent<RaceStartManager>();
  r->gameManagerGO = Ref<GameObject>(gm.gameObject());
  r->gettingReadyPanel = Ref<GameObject>(ready);
  r->playerFollowCam = Ref<GameObject>(follow);
  r->celebrationCam = Ref<GameObject>(celebrate);
  r->gameplayCanvas = Ref<GameObject>(hint);
  r->truckCarrer = Ref<GameObject>(carrier);
  r->mainGameplayCam = gm.mainCamera;
  r->celebrationSystem = Ref<GameObject>(party.gameObject());
  r->arrow = Ref<GameObject>(arrow);

  out.firstCamera = &first;
  return out;
}

}  // namespace content::scenes

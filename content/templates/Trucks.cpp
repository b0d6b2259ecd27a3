#include "content/templates/Trucks.h"

#include "common/Tags.h"
#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/build/CameraClearance.h"
#include "content/templates/Effects.h"
#include "content/templates/SuspensionRig.h"
#include "content/templates/WheelDust.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/anim/Timeline.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSetup.h"
#include "engine/vehicle/WheelController.h"
#include "race/NWH_ShadowRotConst.h"
#include "race/PlayerReferences.h"
#include "race/ai/AiDriverSetup.h"
#include "race/cameras/CameraShakeDetection.h"
#include "race/zones/GroundCollisionDetection.h"

using namespace engine;

namespace content::trucks {

const std::vector<TruckLook>& playerTrucks() {
  // Prices climb over the first theme: a won race pays about 18K, a lost one about 12K, so the
  // second truck comes after a win and the last near the end of the theme.
  static const std::vector<TruckLook> looks = {
      {"Red Rhino", rgb(200, 40, 35), rgb(230, 230, 230), rgb(40, 40, 40), 60, 2000, 1.30f, 120, 0.55f, 0, 16000,
       BodyStyle::Pickup, true, false, false},
      {"Blue Bison", rgb(35, 90, 200), rgb(240, 200, 40), rgb(30, 30, 30), 70, 2100, 1.35f, 125, 0.58f, 12000, 17000,
       BodyStyle::Wagon, false, true, true},
      {"Green Goblin", rgb(40, 160, 60), rgb(20, 20, 20), rgb(200, 200, 200), 80, 1900, 1.25f, 140, 0.55f, 28000, 18000,
       BodyStyle::Racer, true, false, false},
      {"Yellow Yak", rgb(240, 200, 30), rgb(40, 40, 40), rgb(220, 60, 30), 90, 2200, 1.40f, 120, 0.62f, 45000, 19500,
       BodyStyle::Pickup, false, true, true},
      {"Black Panther", rgb(25, 25, 30), rgb(200, 30, 30), rgb(220, 220, 220), 105, 2000, 1.45f, 150, 0.60f, 65000, 21000,
       BodyStyle::Racer, true, false, false},
      {"Orange Ogre", rgb(240, 120, 20), rgb(30, 30, 80), rgb(240, 240, 240), 120, 2300, 1.50f, 135, 0.65f, 90000, 23000,
       BodyStyle::Wagon, true, true, false},
  };
  return looks;
}

namespace {

// The shaped body, bevelled with its cab, glass, lights, bumpers and flares; an opponent wears its marks.
void buildBody(GameObject& root, const TruckLook& look, bool rival) {
  const TruckSpec spec;
  Livery livery{look.body, look.cab, look.trim, look.style, look.stripes, look.roofLights, look.bullBar, rival};
  // At rest the springs are pressed by about a quarter of their travel.
  const float rest = spec.mountHeight - spec.suspensionLength * 0.75f;
  buildTruckBody(root, livery, spec.trackWidth, spec.wheelBase, look.wheelRadius, rest);
}

// Treaded tyres on rims on each wheel, with their dust, and the axles and shocks that follow them;
// returns the tyre renderers.
std::vector<Ref<MeshRenderer>> buildWheels(GameObject& root, const TruckLook& look,
                                           const std::shared_ptr<Material>& tyreMat) {
  std::vector<Ref<MeshRenderer>> tyres;
  auto tyreMesh = tyre(look.wheelRadius, 0.7f);
  auto rimMat = std::make_shared<Material>(ShaderKind::Lit, look.trim);
  rimMat->setFloat("_Specular", 0.8f);
  rimMat->setFloat("_Shininess", 40.0f);
  auto* rig = root.addComponent<SuspensionRig>();
  static const auto link = Mesh::cylinder(0.5f, 1.0f, 8);
  GameObject& suspension = node("Suspension", root);
  const auto shockMat = lit(rgb(190, 190, 196)), axleMat = lit(rgb(45, 45, 50));
  for (std::size_t i = 0; i < 4; ++i) {
    Transform* w = root.transform().find(VehicleController::kWheelNames[i]);
    if (!w) continue;
    auto* wheel = w->gameObject().getComponent<WheelController>();
    GameObject& tyreNode = node("Tyre", w->gameObject());
    GameObject& model = visual("TyreModel", tyreNode, tyreMesh, tyreMat);
    model.getComponent<MeshRenderer>()->materials.push_back(rimMat);
    tyres.push_back(Ref<MeshRenderer>(model.getComponent<MeshRenderer>()));
    if (wheel) wheel->visual = Ref<GameObject>(tyreNode);
    float down = wheel ? wheel->suspensionLength + wheel->radius : 1.0f;
    // A puff's late life, wide and nearly clear, is most of its pixels and little of its look: it
    // spreads to twice its size, a little denser, rather than to 2.6 times.
    effects::Burst dust{rgb(196, 168, 128, 0.55f), 2.0f, 1.1f, 1.3f, 18.0f, true, -0.05f, 35.0f, 80, true, 2.0f};
    auto& surface = effects::particles("SurfaceParticles", w->gameObject(), dust, Vec3(0, -down + 0.2f, -0.4f), euler(-20, 180, 0));
    surface.gameObject().addComponent<WheelDust>()->fullRate = dust.rate;
    rig->wheels[i] = Ref<Transform>(tyreNode.transform());
    const Vec3 mount = w->localPosition();
    rig->mounts[i] = {mount.x * 0.72f, 1.25f, mount.z + (mount.z > 0 ? -0.25f : 0.25f)};
    rig->shocks[i] = Ref<Transform>(visual("Shock", suspension, link, shockMat, Vec3(0.0f), kIdentity, {0.13f, 1, 0.13f}).transform());
  }
  for (std::size_t a = 0; a < 2; ++a)
    rig->axles[a] = Ref<Transform>(visual("Axle", suspension, link, axleMat, Vec3(0.0f), kIdentity, {0.18f, 1, 0.18f}).transform());
  return tyres;
}

void buildShadow(GameObject& root) {
  // Soft-edged: a flat square read as a dark slab under the truck, beside its sun shadow.
  auto material = unlit({0, 0, 0, 0.5f}, BlendMode::Alpha);
  material->setMainTexture(Textures::load(textures::kContactShadow));
  GameObject& shadow = visual("Shadow", root, Mesh::quad(1.0f), material, {0, 0.08f, 0}, euler(90, 0, 0),
                              {3.0f, 5.4f, 1.0f});
  if (auto* r = shadow.getComponent<MeshRenderer>()) r->castShadows = false;
  shadow.addComponent<NWH_ShadowRotConst>();
}

GameObject& actionCamera(std::string name, GameObject& root, Vec3 offset, BindingMode binding) {
  GameObject& o = node(std::move(name), root, offset);
  auto* cam = o.addComponent<VirtualCamera>();
  cam->priority = 30;
  cam->follow = Ref<Transform>(root.transform());
  cam->lookAt = Ref<Transform>(root.transform());
  cam->followOffset = offset;
  cam->bindingMode = binding;
  cam->damping = Vec3(0.3f);
  // Low beside or ahead of the truck, where walls, the other truck and flying pieces come close.
  cam->pullIn = physicalPullIn();
  o.setActive(false);
  return o;
}

void buildPlayerExtras(GameObject& root, std::vector<Ref<MeshRenderer>> tyres, const std::shared_ptr<Material>& tyreMat) {
  auto* refs = root.addComponent<PlayerReferences>();
  effects::Burst landing{rgb(206, 178, 136, 0.6f), 6.0f, 1.4f, 1.2f, 200.0f, false, 0.3f, 85.0f, 120, true, 2.2f};
  auto& land = effects::particles("JumpLandingFx", root, landing, {0, 0.2f, 0}, euler(-90, 0, 0));
  // It puts itself away after its burst, so the next landing switches it on and bursts again.
  land.gameObject().addComponent<Timeline>()->addActivationTrack(land.gameObject(), {{0.0f, 1.5f}},
                                                                  PostPlayback::Inactive);
  land.gameObject().setActive(false);
  // Clods of mud thrown up behind the wheels, dense enough to show against the ground.
  effects::Burst mud{rgb(92, 64, 36, 1.0f), 6.5f, 0.45f, 0.9f, 140.0f, true, 1.1f, 40.0f, 220, true, 1.3f};
  auto& mudF = effects::particles("MudForwardFx", root, mud, {0, 0.5f, -2.5f}, euler(-35, 180, 0));
  auto& mudR = effects::particles("MudReverseFx", root, mud, {0, 0.5f, 2.5f}, euler(-35, 0, 0));
  mudF.gameObject().setActive(false);
  mudR.gameObject().setActive(false);
  refs->jumpLandingFx = Ref<GameObject>(land.gameObject());
  refs->mudForwardFx = Ref<GameObject>(mudF.gameObject());
  refs->mudReverseFx = Ref<GameObject>(mudR.gameObject());

  GameObject& dollyObj = node("JumpDollyTrack", root);
  auto* dolly = dollyObj.addComponent<DollyPath>();
  dolly->waypoints = {{{-8, 3, -8}}, {{-10, 4, 0}}, {{-8, 5, 8}}, {{0, 6, 12}}, {{8, 5, 8}}};
  refs->jumpDollyTrack = Ref<DollyPath>(dolly);

  refs->topVCam = Ref<GameObject>(actionCamera("TopVCam", root, {0, 14, -3}, BindingMode::LockToTargetWithWorldUp));
  refs->downVCam = Ref<GameObject>(actionCamera("DownVCam", root, {0, 0.7f, 7}, BindingMode::LockToTargetWithWorldUp));
  refs->suspensionVCam = Ref<GameObject>(actionCamera("SuspensionVCam", root, {2.6f, 0.6f, 1.6f}, BindingMode::LockToTarget));
  refs->mudTires = std::move(tyres);
  refs->normalMat = tyreMat;
  refs->dirtyMat = std::make_shared<Material>(ShaderKind::Lit, rgb(95, 70, 40));
  root.addComponent<CameraShakeDetection>();
  root.addComponent<GroundCollisionDetection>()->rb = Ref<Rigidbody>(root.getComponent<Rigidbody>());
}

TruckSpec specOf(const TruckLook& look) {
  TruckSpec spec;
  spec.mass = look.mass;
  spec.maxPower = look.maxPower;
  spec.grip = look.grip;
  spec.steerRateLimit = look.steerRate;
  spec.wheelRadius = look.wheelRadius;
  return spec;
}

void buildTruck(GameObject& root, const TruckLook& look, bool player) {
  TruckSpec spec = specOf(look);
  // Opponents all get the starter truck's engine and weight, so a better truck is a real advantage and
  // no opponent is slower for its looks; how hard each one drives is the level's.
  if (!player) {
    const TruckLook& starter = playerTrucks().front();
    spec.mass = starter.mass;
    spec.maxPower = starter.maxPower;
  }
  spec.input = player ? VehicleInputSource::Player : VehicleInputSource::None;
  if (auto* controller = VehicleSetup::addTruck(root, spec))
    controller->brakeForce = player ? look.brakeForce : playerTrucks().front().brakeForce;
  root.tag = player ? tags::Player : tags::AITruck;
  buildBody(root, look, !player);
  auto tyreMat = std::make_shared<Material>(ShaderKind::Lit, rgb(34, 32, 30));
  auto tyres = buildWheels(root, look, tyreMat);
  buildShadow(root);
  if (player) {
    buildPlayerExtras(root, std::move(tyres), tyreMat);
  } else {
    ai::AiDriverSettings settings;
    settings.groundLayers = 1u << kGroundLayer;
    ai::addAiDriver(root, settings);
  }
}

}  // namespace

void buildShowroomTruck(GameObject& root, const TruckLook& look) {
  TruckSpec spec = specOf(look);
  spec.input = VehicleInputSource::None;
  spec.engineSound = false;
  if (auto* controller = VehicleSetup::addTruck(root, spec)) controller->brakeForce = look.brakeForce;
  if (auto* input = root.getComponent<VehicleInput>()) {
    input->setAutoInput(false);
    input->setHandbrake(1.0f);
  }
  buildBody(root, look, false);
  buildWheels(root, look, std::make_shared<Material>(ShaderKind::Lit, rgb(34, 32, 30)));
  buildShadow(root);
}

void registerTemplates() {
  const auto& looks = playerTrucks();
  for (std::size_t i = 0; i < looks.size(); ++i)
    Resources::registerTemplate("NWH Player Trucks/Player" + std::to_string(i),
                                [look = looks[i]](GameObject& root) { buildTruck(root, look, true); });
  for (int i = 0; i < kOpponentCount; ++i)
    Resources::registerTemplate("NWH Player Trucks AI/Player" + std::to_string(i),
                                [look = looks[static_cast<size_t>(i) % looks.size()]](GameObject& root) {
                                  buildTruck(root, look, false);
                                });
}

}  // namespace content::trucks

// The showroom of "1Garage": a workshop hall with the trucks on a lit turntable in its middle, and its
// cameras.
#include <cmath>

#include "content/build/Builder.h"
#include "content/scenes/Garage.h"
#include "content/templates/Trucks.h"
#include "content/textures/GaragePictures.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/VirtualCamera.h"
#include "frontend/MenuManager.h"
#include "frontend/SceneryMotion.h"
#include "frontend/ShowroomCameras.h"
#include "frontend/ShowroomOrbit.h"

using namespace engine;

namespace content::garage {
namespace {

const Vec4 kFloor = rgb(62, 64, 70);
const Vec4 kWall = rgb(84, 88, 98);
const Vec4 kTrim = rgb(38, 40, 46);
const Vec4 kGlow = rgb(255, 214, 120);

// Turns off the shadow of the object's own renderer and leaves its children alone. An object
// without a renderer is passed over.
void noShadow(GameObject& o) {
  if (auto* r = o.getComponent<MeshRenderer>()) r->castShadows = false;
}

// A unit box scaled to size, in an unlit material that looks equally bright wherever it stands. It
// adds no light source, so the strips do not light the hall around them.
GameObject& glow(const char* name, GameObject& parent, Vec3 at, Vec3 size, Vec4 color = kGlow) {
  GameObject& o = visual(name, parent, Mesh::box(Vec3(1.0f)), unlit(color), at, kIdentity, size);
  noShadow(o);
  return o;
}

// Sets the scene's shared render settings. It runs before the camera is made, because the camera
// copies its background from skyColor.
void buildLight() {
  auto& rs = RenderSettings::current();
  rs.skyColor = rgb(16, 18, 24);
  rs.ambientLight = {0.46f, 0.46f, 0.52f, 1.0f};
  rs.ambientGroundLight = {0.22f, 0.21f, 0.2f, 1.0f};
  rs.toneMapping = true;
  rs.exposure = 1.15f;
  rs.fog = true;
  // The same colour as the sky, so that distant parts fade into the camera's background without an
  // edge.
  rs.fogColor = rgb(16, 18, 24);
  rs.fogStart = 30.0f;
  rs.fogEnd = 70.0f;
  GameObject& sun = node("Directional Light", nullptr, Vec3(0, 30, 0), euler(62, -25, 0));
  auto* light = sun.addComponent<Light>();
  light->intensity = 1.05f;
  light->color = {1.0f, 0.95f, 0.88f, 1.0f};
  light->shadowStrength = 0.6f;
}

// Floor, three walls with a roller door, light strips, and the workshop's fittings along the walls.
void buildHall() {
  // The floor is 1 thick and centred at -0.5, which puts its upper face at height 0; the other
  // heights in the hall are measured from there. It reaches from -16 to 24 along z.
  GameObject& hall = node("Hall");
  box("Floor", hall, {0, -0.5f, 4}, {44, 1, 40}, surface(textures::kMetal, TextureMapping::WorldTop, 0.7f, rgb(92, 95, 102)));
  // The stripes are 0.02 high and centred at 0.01, so they rest on the floor and their upper face
  // does not flicker against it.
  for (float x : {-7.0f, 7.0f}) glow("FloorLine", hall, {x, 0.01f, 4}, {0.18f, 0.02f, 34}, rgb(230, 180, 40));
  auto wall = lit(kWall);
  // The walls cast no shadow, since the sun comes in at a slant from above and would otherwise
  // darken the floor behind them. There is no wall on the -z side, where the main camera starts.
  noShadow(box("BackWall", hall, {0, 6, 16}, {44, 12, 1}, wall, Solid::None));
  for (float x : {-21.5f, 21.5f}) noShadow(box("SideWall", hall, {x, 6, 4}, {1, 12, 40}, wall, Solid::None));
  noShadow(box("WallPanel", hall, {0, 1.2f, 15.45f}, {43, 2.4f, 0.1f},
               surface(textures::kMetal, TextureMapping::WorldBox, 0.6f, rgb(120, 124, 132)), Solid::None));
  // The roller door behind the turntable, and the strips of light above it.
  GameObject& door = box("RollerDoor", hall, {0, 3.6f, 15.4f}, {12, 7.2f, 0.3f}, rgb(120, 126, 138), Solid::None);
  // The layers of the back wall step forward so that no faces coincide: the wall's front is at
  // 15.5, the door's at 15.25, and the slats reach from there to 15.15.
  noShadow(door);
  for (int i = 0; i < 9; ++i)
    noShadow(box("DoorSlat", hall, {0, 0.5f + 0.75f * i, 15.2f}, {12, 0.08f, 0.1f}, kTrim, Solid::None));
  glow("DoorLight", hall, {0, 7.7f, 15.3f}, {12.6f, 0.25f, 0.2f});
  for (float x : {-14.0f, 14.0f}) glow("WallLight", hall, {x, 8.5f, 15.4f}, {8, 0.35f, 0.2f});
  // The low-tier setup in the garage scene finds these six strips by the name "SideLight" and
  // switches them off, so the name must stay the same in both places.
  for (float z : {-4.0f, 4.0f, 12.0f})
    for (float x : {-21.0f, 21.0f}) glow("SideLight", hall, {x, 8.5f, z}, {0.2f, 0.35f, 6});
  glow("BaseLine", hall, {0, 0.35f, 15.45f}, {43, 0.1f, 0.1f}, rgb(80, 170, 255));

  // Tool cabinets, tyre stacks, a workbench and oil drums.
  for (int i = 0; i < 3; ++i) {
    // Cabinets 2 wide at x = -17, -14.8 and -12.6, which leaves gaps of 0.2.
    const float x = -17.0f + i * 2.2f;
    box("ToolCabinet", hall, {x, 1.1f, 14.6f}, {2, 2.2f, 1.2f}, rgb(190, 40, 35), Solid::None);
    // The cabinet's front is at 14.6 - 0.6 = 14.0. The drawer lines are centred at 13.98 and stand
    // out slightly from it.
    for (int d = 0; d < 4; ++d) box("Drawer", hall, {x, 0.4f + d * 0.5f, 13.98f}, {1.7f, 0.06f, 0.05f}, kTrim, Solid::None);
  }
  box("Workbench", hall, {13, 1.0f, 14.4f}, {6, 0.2f, 1.6f}, surface(textures::kWood, TextureMapping::WorldBox, 0.5f),
      Solid::None);
  // The legs are 0.9 high and end at the underside of the bench top, 1.0 - 0.1.
  for (float x : {10.4f, 15.6f}) box("BenchLeg", hall, {x, 0.45f, 14.4f}, {0.15f, 0.9f, 1.4f}, kTrim, Solid::None);
  // Static, so the mesh is built once, shared by all the tyres and kept for later visits to the
  // garage.
  static auto tyre = Mesh::cylinder(0.75f, 0.45f, 24);
  // Three stacks of 4, 3 and 2 tyres. A tyre is 0.45 high and the step is 0.46, which leaves a
  // thin gap between them.
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4 - s; ++k)
      visual("Tyre", hall, tyre, lit(rgb(28, 28, 30)), {-18.0f + s * 1.7f, 0.23f + k * 0.46f, 9.0f - s * 0.6f});
  static auto drum = Mesh::cylinder(0.45f, 1.3f, 18);
  for (int i = 0; i < 3; ++i)
    visual("OilDrum", hall, drum, lit(i == 1 ? rgb(40, 90, 170) : rgb(200, 130, 30)), {17.5f + i * 1.0f, 0.65f, 10.0f - i * 0.3f});
}

// What moves in the hall by itself: a wall fan, a chevron light strip over the door, and the lights
// that run round the turntable's rim.
void buildMotion(GameObject& table) {
  // Takes the turntable because the rim lights become its children; the fan and the strip hang
  // from a node of their own.
  GameObject& hall = node("HallMotion");
  GameObject& fan = node("WallFan", hall, {10.5f, 6.2f, 15.3f});
  static auto housing = Mesh::cylinder(1.5f, 0.3f, 32);
  visual("Housing", fan, housing, lit(kTrim), {0, 0, 0}, euler(90, 0, 0));
  // The blades have a node apart from the housing, so the rotator turns them while the housing
  // stands still. They sit 0.25 towards the room, clear of the housing's front at 0.15.
  GameObject& blades = node("Blades", fan, {0, 0, -0.25f});
  // Each arm is turned by another 120 degrees, and its blade reaches from 0.05 to 1.25 from the
  // hub, within the housing's radius of 1.5.
  for (int i = 0; i < 3; ++i) {
    GameObject& arm = node("Arm", blades, Vec3(0.0f), euler(0, 0, 120.0f * i));
    noShadow(box("Blade", arm, {0, 0.65f, 0}, {0.35f, 1.2f, 0.05f}, rgb(170, 175, 185), Solid::None, euler(0, 20, 0)));
  }
  auto* spin = blades.addComponent<SimpleRotator>();
  spin->shouldRotate = true;
  spin->angleRot = {0, 0, 1};
  spin->speedRot = 220.0f;

  auto stripe = std::make_shared<Material>(ShaderKind::Unlit, Vec4(1.0f));
  stripe->setMainTexture(pictures::chevrons());
  // Twelve repeats over a width of 12.6 make each chevron about 1.05 wide.
  stripe->setTextureScale("_MainTex", {12.0f, 1.0f});
  // Turned by 180 degrees to face the room, and set at 15.38, in front of the wall's face at 15.5.
  GameObject& strip = visual("ChevronStrip", hall, Mesh::quad(1.0f), stripe, {0, 8.3f, 15.38f}, euler(0, 180, 0), {12.6f, 0.45f, 1});
  noShadow(strip);
  strip.addComponent<MoveTexture>()->scrollSpeed = 0.5f;

  // The lights share one node under the turntable, so turning that node moves the whole ring while
  // the deck and the trucks stay still.
  GameObject& lights = node("RimLights", table);
  for (int i = 0; i < 24; ++i) {
    // 24 steps of 15 degrees close the circle. The radius of 4.72 lies between the deck's 4.6 and
    // the rim's 4.8, and every third light is pale, so the turning can be seen.
    const float a = glm::radians(15.0f * i);
    glow("RimLight", lights, {4.72f * std::sin(a), 0.14f, 4.72f * std::cos(a)}, Vec3(0.22f, 0.1f, 0.22f),
         i % 3 == 0 ? rgb(255, 255, 230) : rgb(255, 150, 30));
  }
  auto* run = lights.addComponent<SimpleRotator>();
  run->shouldRotate = true;
  run->angleRot = {0, 1, 0};
  run->speedRot = 25.0f;
}

// The turntable: a low drum with a glowing rim and a collider for the trucks to stand on.
GameObject& buildTurntable() {
  // The parts are stacked from the floor up: the rim ends at 0.12, the deck at 0.3 and the ring on
  // it at 0.32, the height at which buildShowroom places the trucks.
  GameObject& table = node("Turntable");
  static auto drum = Mesh::cylinder(4.6f, 0.3f, 48);
  static auto rim = Mesh::cylinder(4.8f, 0.12f, 48);
  visual("Rim", table, rim, unlit(rgb(255, 180, 40)), {0, 0.06f, 0});
  visual("Deck", table, drum, lit(rgb(60, 64, 74)), {0, 0.15f, 0});
  static auto ring = Mesh::cylinder(3.2f, 0.02f, 48);
  visual("DeckRing", table, ring, lit(rgb(70, 75, 86)), {0, 0.31f, 0});
  auto* deck = node("DeckCollider", table, {0, 0.15f, 0}).addComponent<BoxCollider>();
  // A square box as wide as the deck's diameter, 2 * 4.6 = 9.2, and as high as the deck, so its
  // upper face is at 0.3.
  deck->setSize({9.2f, 0.3f, 9.2f});
  return table;
}

}  // namespace

// The truck screen's camera rides a path round the turntable, one stop per truck (and per showroom
// position of its arrows), looking at the truck from each.
void buildTruckCamera(Garage& g) {
  GameObject& path = node("TruckCameraPath");
  auto* dolly = path.addComponent<DollyPath>();
  // Six stops at a radius of 9.5, from -150 to 110 degrees in steps of 52, with heights repeating
  // 2.6, 2.85 and 3.1. Stop 3 is at 6 degrees, about x = 1.0 and z = 9.4.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(-150.0f + 52.0f * i);
    dolly->waypoints.push_back({{9.5f * std::sin(a), 2.6f + 0.25f * (i % 3), 9.5f * std::cos(a)}});
  }
  GameObject& views = node("TruckViews");
  // The six positions match the six stops in number, but all lie at the same point above the
  // turntable: the camera moves while the place it looks at stays. Change both counts together.
  for (int i = 0; i < 6; ++i) g.truckViews.emplace_back(node("PlayerPos" + std::to_string(i), views, {0, 1.1f, 0}));
  GameObject& cam = node("TruckVCam");
  auto* vcam = cam.addComponent<VirtualCamera>();
  // Priorities set the order of the showroom's virtual cameras: 10 for the menu, 20 for the
  // trucks, 25 for the circling view. The upper two start disabled, which leaves the view to the
  // menu's camera.
  vcam->priority = 20;
  vcam->lens.fieldOfView = 42.0f;
  vcam->lens.farClipPlane = 120.0f;
  vcam->dolly = TrackedDolly{};
  vcam->dolly->path = Ref<DollyPath>(dolly);
  // Reads the first position, so the loop above must have filled g.truckViews.
  vcam->follow = Ref<Transform>(g.truckViews[0]->transform());
  vcam->lookAt = vcam->follow;
  vcam->setEnabled(false);
  g.truckCamera = vcam;
  // Gets its virtual camera here, but no panels; the field in g lets other builders reach it.
  g.truckCameraPanels = cam.addComponent<PanelCamera>();
  g.truckCameraPanels->vcam = Ref<VirtualCamera>(vcam);
  g.truckPositions = node("GaragePosController").addComponent<GaragePosController>();
  // Assigned after the list is complete, so the controller receives all six positions.
  g.truckPositions->PlayerPosArr = g.truckViews;
  g.truckPositions->mainVCam = Ref<VirtualCamera>(vcam);
}

// A wide view that circles the hall and turns with a drag, behind the profile and the daily reward.
void buildCirclingCamera(Garage& g, GameObject& target, Camera& rendering) {
  GameObject& cam = node("CirclingVCam", nullptr, Vec3(9.0f, 3.4f, -7.5f));
  // Aims at a point 1 above the target, about the middle of a truck rather than its wheels.
  cam.transform().lookAt(target.transform().position() + Vec3(0, 1, 0));
  auto* vcam = cam.addComponent<VirtualCamera>();
  vcam->priority = 25;
  vcam->lens.fieldOfView = 45.0f;
  vcam->lens.farClipPlane = 120.0f;
  vcam->setEnabled(false);
  auto* move = cam.addComponent<CameraMovement>();
  // CameraMovement needs the rendering camera as well as the target, so this is built after the
  // main camera.
  move->cam = Ref<Camera>(rendering);
  move->target = Ref<Transform>(target.transform());
  move->distanceToTarget = 11.0f;
  // The profile and daily reward builders add their panels to this component, which is why the
  // showroom comes before them.
  g.circlingCameraPanels = cam.addComponent<PanelCamera>();
  g.circlingCameraPanels->vcam = Ref<VirtualCamera>(vcam);
}

// Needs g.menu, which receives the trucks and cameras, and leaves the truck and circling camera
// components in g for the menu builders. The light settings come first, as the camera reads them.
void buildShowroom(Garage& g) {
  buildLight();
  buildHall();
  buildMotion(buildTurntable());

  // Every garage truck stands on the turntable; the menu shows one at a time.
  GameObject& trucks = node("GarageTrucks", nullptr, Vec3(0, 0.32f, 0));
  const auto& looks = trucks::playerTrucks();
  // The trucks all stand in the same spot, so each is switched off once built. They enter
  // playerArr in the order of playerTrucks, so one index means the same truck in both.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    GameObject& t = node("Truck" + std::to_string(i), trucks, Vec3(0.0f), euler(0, -30, 0));
    trucks::buildShowroomTruck(t, looks[i]);
    // A standing truck raises no dust.
    for (auto* dust : t.getComponentsInChildren<ParticleSystem>(true)) dust->gameObject().setActive(false);
    t.setActive(false);
    g.menu->playerArr.push_back(Ref<GameObject>(t));
  }
  GameObject& target = node("OrbitTarget", nullptr, Vec3(0, 0.32f, 0));

  GameObject& cam = node("Main Camera", nullptr, Vec3(-7.2f, 3.6f, -10.6f));
  cam.tag = "MainCamera";
  auto* c = cam.addComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  // The same colour as the fog, set by buildLight.
  c->backgroundColor = RenderSettings::current().skyColor;
  c->fieldOfView = 40.0f;
  cam.addComponent<CameraBrain>()->defaultBlend.time = 0.8f;
  cam.addComponent<AudioListener>();
  // Added now, but linked to the orbit and the virtual camera further down, when both exist.
  auto* follow = cam.addComponent<ShowroomOrbit>();
  auto* orbit = cam.addComponent<OrbitCamera>();
  orbit->target = Ref<Transform>(target.transform());
  // The start position is about 13.2 from the target, inside these limits. The maximum of 15 stays
  // short of the back wall's face at 15.5, and the minimum pitch keeps the camera above the
  // target.
  orbit->minDistance = 6.5f;
  orbit->maxDistance = 15.0f;
  orbit->minPitch = 4.0f;
  orbit->maxPitch = 45.0f;
  g.menu->MainCamera = Ref<GameObject>(cam);

  // Starts where the main camera stands and with the same field of view, so the picture does not
  // jump when the virtual camera takes over.
  GameObject& vcamObj = node("MenuVCam", nullptr, cam.transform().position());
  auto* vcam = vcamObj.addComponent<VirtualCamera>();
  vcam->priority = 10;
  vcam->bindingMode = BindingMode::WorldSpace;
  vcam->damping = Vec3(0.25f);
  vcam->lens.fieldOfView = 40.0f;
  vcam->lens.farClipPlane = 120.0f;
  follow->orbit = Ref<OrbitCamera>(orbit);
  follow->vcam = Ref<VirtualCamera>(vcam);
  g.menu->menuVCam = Ref<VirtualCamera>(vcam);
  buildTruckCamera(g);
  buildCirclingCamera(g, target, *c);
}

}  // namespace content::garage

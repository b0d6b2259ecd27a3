// The trucks as the race spawns them: six player trucks and the opponents told apart at a glance,
// tyres as big as the wheels they ride on, and shocks and axles that follow the wheels.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "RaceFixture.h"
#include "content/build/Builder.h"
#include "content/templates/SuspensionRig.h"
#include "content/templates/TruckModel.h"
#include "content/templates/Trucks.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelController.h"

using namespace engine;

namespace {
struct Spawned {
  RaceWorld rw;
  GameObject* truck = nullptr;
  explicit Spawned(const std::string& path, Vec3 at = {0, 0.6f, 0}) {
    rw.world.load([] { content::box("Ground", content::node("World"), {0, -0.5f, 0}, {60, 1, 60}, Vec4(0.5f)); });
    truck = instantiate(Resources::load(path), at, kIdentity);
  }
  const MeshRenderer* body() const {
    Transform* b = truck->transform().find("Body");
    return b ? b->gameObject().getComponent<MeshRenderer>() : nullptr;
  }
};

bool hasColour(const MeshRenderer& r, Vec4 c) {
  for (const auto& m : r.materials)
    if (glm::distance(m->color(), c) < 0.02f) return true;
  return false;
}
}  // namespace

TEST(TruckLooks, SixPlayerTrucksAreEachTheirOwnAndOpponentsWearTheirMarks) {
  const auto& looks = content::trucks::playerTrucks();
  const Vec4 amber{1.0f, 0.62f, 0.05f, 1.0f};
  std::set<std::tuple<int, long, long, long>> seen;  // style and paint
  for (std::size_t i = 0; i < looks.size(); ++i) {
    Spawned s("NWH Player Trucks/Player" + std::to_string(i));
    ASSERT_TRUE(s.truck && s.body()) << i;
    EXPECT_TRUE(hasColour(*s.body(), looks[i].body)) << looks[i].name;
    EXPECT_FALSE(hasColour(*s.body(), amber)) << looks[i].name << " wears an opponent's marks";
    const Vec4 paint = looks[i].body;
    seen.insert({static_cast<int>(looks[i].style), std::lround(paint.r * 10), std::lround(paint.g * 10), std::lround(paint.b * 10)});
  }
  EXPECT_EQ(seen.size(), looks.size());
  // Not all one shape either.
  std::set<int> styles;
  for (const auto& l : looks) styles.insert(static_cast<int>(l.style));
  EXPECT_GE(styles.size(), 3u);

  for (int i = 0; i < content::trucks::kOpponentCount; ++i) {
    Spawned s("NWH Player Trucks AI/Player" + std::to_string(i));
    ASSERT_TRUE(s.truck && s.body()) << i;
    EXPECT_TRUE(hasColour(*s.body(), amber)) << "opponent " << i;
    // The whip stands well above any player truck's roof.
    EXPECT_GT(s.body()->mesh->bounds().max.y, 4.0f) << "opponent " << i;
  }
}

TEST(TruckLooks, TyresAreAsBigAsTheirWheelsAndTheShocksFollowTheSuspension) {
  Spawned s("NWH Player Trucks/Player3", {0, 3.0f, 0});  // dropped from a little height
  auto* rig = s.truck->getComponent<content::trucks::SuspensionRig>();
  ASSERT_NE(rig, nullptr);
  std::vector<WheelController*> wheels;
  for (const char* name : VehicleController::kWheelNames)
    wheels.push_back(s.truck->transform().find(name)->gameObject().getComponent<WheelController>());
  for (WheelController* w : wheels) {
    ASSERT_TRUE(w && w->visual);
    const auto* tyre = w->visual->transform().find("TyreModel")->gameObject().getComponent<MeshRenderer>();
    const Bounds b = tyre->mesh->bounds();
    EXPECT_NEAR(b.max.y, w->radius, 0.005f);  // neither floating over the ground nor sunk into it
    EXPECT_NEAR(b.min.z, -w->radius, 0.005f);
  }
  auto shockLength = [&](std::size_t i) { return rig->shocks[i]->localScale().y; };
  auto check = [&] {
    for (std::size_t i = 0; i < 4; ++i) {
      // Each shock runs from its mount on the body to the axle by its wheel.
      const Vec3 mount = Vec3(s.truck->transform().localToWorld() * Vec4(rig->mounts[i], 1.0f));
      const Vec3 hub = rig->wheels[i]->position();
      const Vec3 mid = rig->shocks[i]->position();
      EXPECT_NEAR(glm::distance(mid, mount), shockLength(i) * 0.5f, 0.01f) << i;
      EXPECT_LT(glm::distance(mid * 2.0f - mount, hub), 0.5f) << i;
    }
    for (std::size_t a = 0; a < 2; ++a)
      EXPECT_NEAR(glm::distance(rig->axles[a]->position(), (rig->wheels[a * 2]->position() + rig->wheels[a * 2 + 1]->position()) * 0.5f),
                  0.0f, 0.01f);
  };
  s.rw.world.run(0.2);  // falling, the wheels hanging at full stretch
  check();
  const float hanging = shockLength(0);
  ASSERT_FALSE(wheels[0]->grounded());
  s.rw.world.run(2.0);  // landed and settled: the springs are pressed
  ASSERT_TRUE(wheels[0]->grounded());
  check();
  EXPECT_LT(shockLength(0), hanging - 0.05f);
}

TEST(TruckLooks, TheTyreMeshIsAClosedRingOfTreadAroundItsRim) {
  auto t = content::trucks::tyre(0.6f, 0.7f);
  ASSERT_EQ(t->subMeshCount(), 2);
  ASSERT_TRUE(t->validate());
  const Bounds b = t->bounds();
  EXPECT_NEAR(b.max.y, 0.6f, 1e-3f);
  EXPECT_NEAR(b.min.y, -0.6f, 1e-3f);
  EXPECT_NEAR(b.size().x, 0.7f + 0.03f, 0.02f);  // the shoulders bulge a little past the width
  // The tread stands proud: some vertices at the full radius, the carcass beneath them.
  int lugTops = 0;
  for (const Vec3& p : t->positions) lugTops += std::abs(glm::length(Vec2(p.y, p.z)) - 0.6f) < 1e-3f;
  EXPECT_GT(lugTops, 100);
}

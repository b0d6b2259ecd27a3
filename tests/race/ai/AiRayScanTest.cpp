// The seven obstacle rays: which hits count and the steering correction they give.
#include "race/ai/AiRayScan.h"

#include <limits>
#include <vector>

#include "AiWorld.h"
#include "engine/core/Gizmos.h"

using namespace engine;
using namespace ai;

namespace {

class AiRayScan : public ai_test::AiWorld {
 protected:
  AiRayScan() {
    driver = &createObject("Opponent");
    driver->transform().setPosition({0, 1, 0});
    // The driver's own body, which every ray starts in front of.
    box("Body", {0, 1, 0}, {2, 1, 1.6f}, &driver->transform());
  }

  Vec3 origin() const { return driver->transform().position() + driver->transform().forward(); }
  // A thin plate square to the ray at `angle` (from the driver's heading), its face `distance` from the rays' origin.
  GameObject& plate(int angle, float distance, Transform* parent = nullptr, const std::string& name = "Plate") {
    const Quat turn = driver->transform().rotation() * angleAxis(static_cast<float>(angle), {0, 1, 0});
    const Vec3 dir = turn * Vec3(0, 0, 1);
    return box(name, origin() + dir * (distance + 0.05f), {0.6f, 0.6f, 0.1f}, parent, turn);
  }
  RayScanResult scan(ChaseRule chase = {}) { return scanRays(driver->transform(), settings, chase); }

  GameObject* driver = nullptr;
  RaySettings settings;
};

}  // namespace

TEST(AiRayAngles, WholeDegreesInCastingOrder) {
  EXPECT_EQ(rayAngles(30.0f), (std::array<int, 7>{0, 10, 30, -30, -10, 90, -90}));
  EXPECT_EQ(rayAngles(35.5f), (std::array<int, 7>{0, 11, 35, -35, -11, 90, -90}));
  EXPECT_EQ(rayAngles(std::numeric_limits<float>::quiet_NaN()), (std::array<int, 7>{0, 0, 0, 0, 0, 90, -90}));
}

TEST(AiRayAngles, CorrectionPushesAwayFromTheHitSide) {
  EXPECT_FLOAT_EQ(rayCorrection(10, 10, 20), -0.5f);
  EXPECT_FLOAT_EQ(rayCorrection(-30, 5, 20), 0.75f);
  EXPECT_FLOAT_EQ(rayCorrection(90, 0, 10), -1.0f);
  EXPECT_FLOAT_EQ(rayCorrection(0, 1, 20), 0.0f);    // the centre ray only flags
  EXPECT_FLOAT_EQ(rayCorrection(10, 25, 20), 0.0f);  // beyond the length: nothing
  EXPECT_FLOAT_EQ(rayCorrection(10, 5, 0), 0.0f);    // a zero ray length divides nothing
}

TEST_F(AiRayScan, CorrectionsByRay) {
  struct Plate {
    int angle;
    float distance;
  };
  struct Case {
    const char* name;
    std::vector<Plate> plates;
    float rayInput;
    bool raycasting, ignore;
  } cases[] = {
      {"nothing ahead", {}, 0, false, false},
      {"right side at once", {{90, 0.01f}}, -1, true, true},
      {"left side at a quarter", {{-90, 2.5f}}, 0.75f, true, true},
      {"10 degrees just beyond half length", {{10, 10.05f}}, -0.4975f, true, false},
      {"30 and -30 cancel", {{30, 8}, {-30, 8}}, 0, true, false},
      {"centre flags only", {{0, 4}}, 0, true, false},
      {"right pair add up and clamp", {{10, 2}, {30, 2}, {90, 1}}, -1, true, true},
      {"side ray is shorter", {{90, 12}}, 0, false, false},
  };
  for (const Case& c : cases) {
    std::vector<GameObject*> made;
    for (const Plate& p : c.plates) made.push_back(&plate(p.angle, p.distance));
    const RayScanResult r = scan();
    EXPECT_NEAR(r.rayInput, c.rayInput, 0.01f) << c.name;
    EXPECT_EQ(r.raycasting, c.raycasting) << c.name;
    EXPECT_EQ(r.ignoreWaypointNow, c.ignore) << c.name;
    for (GameObject* o : made) destroyImmediate(o);
  }
}

TEST_F(AiRayScan, TriggersAndTheOwnTruckNeverCount) {
  plate(10, 5).getComponent<BoxCollider>()->setTrigger(true);
  plate(-10, 5, &driver->transform(), "Bull bar");  // part of the driver's own truck
  const RayScanResult r = scan();
  EXPECT_EQ(r.rayInput, 0.0f);
  EXPECT_FALSE(r.raycasting);
}

// A ramp seen from in front: its drivable slope ends the ray, so the face behind it never counts; the
// same face seen from behind is an obstacle. Outside the ground layers the slope is itself in the way.
TEST_F(AiRayScan, DrivableGroundEndsARayWithoutCounting) {
  constexpr int kGround = 8;
  GameObject& slope = plate(10, 5, nullptr, "Ramp slope");
  slope.layer = kGround;
  plate(10, 8, nullptr, "Ramp back");
  settings.obstacleLayers = kAllLayers & ~(1u << kGround);

  settings.groundLayers = 1u << kGround;
  RayScanResult r = scan();
  EXPECT_FALSE(r.raycasting);
  EXPECT_EQ(r.rayInput, 0.0f);

  settings.groundLayers = 0;  // skipped altogether: the ray sees through the slope to the back
  r = scan();
  EXPECT_TRUE(r.raycasting);
  EXPECT_NEAR(r.rayInput, -0.6f, 0.01f);

  settings.obstacleLayers = kAllLayers;  // not ground at all: the slope is the obstacle
  EXPECT_NEAR(scan().rayInput, -0.75f, 0.01f);
}

TEST_F(AiRayScan, ChaseModeIgnoresItsQuarry) {
  GameObject& quarry = createObject("Player");
  plate(30, 5, &quarry.transform(), "Player door");
  plate(-30, 15, nullptr, "Rock");

  // Other modes count the quarry like any obstacle.
  EXPECT_NEAR(scan().rayInput, -0.75f + 0.25f, 0.01f);
  // Chasing it: only the rock counts.
  EXPECT_NEAR(scan({true, &quarry.transform()}).rayInput, 0.25f, 0.01f);
  // Chasing with no target: nothing counts.
  const RayScanResult none = scan({true, nullptr});
  EXPECT_EQ(none.rayInput, 0.0f);
  EXPECT_FALSE(none.raycasting);
}

TEST_F(AiRayScan, RaysTurnWithTheDriverAndAreDrawn) {
  driver->transform().setRotation(euler(0, 90, 0));  // facing +x: a plate at world +x is dead ahead
  plate(10, 10);
  Gizmos::clear();
  Gizmos::setCapture(true);
  const RayScanResult r = scan();
  Gizmos::setCapture(false);
  EXPECT_NEAR(r.rayInput, -0.5f, 0.01f);
  // Seven white lines and one red one for the counted hit.
  int red = 0;
  for (const auto& item : Gizmos::items()) red += item.color == Vec4(1, 0, 0, 1);
  EXPECT_EQ(Gizmos::items().size(), 8u);
  EXPECT_EQ(red, 1);
  Gizmos::clear();
}

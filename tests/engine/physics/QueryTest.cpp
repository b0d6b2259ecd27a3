/*
 * Checks raycasts and sphere overlaps against boxes, balls, capsules, meshes and terrain whose
 * expected distances, points and normals follow from simple geometry. RayTest shares two boxes in
 * a row and a ray() helper, and the other tests build their own scenes on PhysicsTest. Many
 * queries run before any step or straight after a change, so they also show that a query does not
 * wait for the next step to see the scene. Filters by layer mask, trigger flag and ignored body
 * are tried by placing something else behind the object to be skipped.
 */
#include "PhysicsFixture.h"

namespace physics_test {

// Two boxes ahead of the origin along +z: "Near" (front face at z = 4.5) and "Far" (front face at 9.5).
class RayTest : public PhysicsTest {
 protected:
  RayTest() {
    near_ = &box("Near", {0, 0, 5}, {1, 1, 1});
    far_ = &box("Far", {0, 0, 10}, {1, 1, 1});
  }
  // The direction and the length of 100 are fixed, so a case varies only the start, the mask and
  // the trigger flag.
  std::optional<RaycastHit> ray(Vec3 from = {0, 0, 0}, LayerMask mask = kAllLayers, bool triggers = true) {
    return Physics::raycast(from, {0, 0, 1}, 100.0f, mask, triggers);
  }
  GameObject* near_;
  GameObject* far_;
};

TEST_F(RayTest, NearestHitWithDistancePointAndNormal) {
  auto hit = ray();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.get(), near_);
  EXPECT_EQ(hit->collider.get(), near_->getComponent<Collider>());
  EXPECT_FALSE(hit->isTrigger);
  // The boxes are plain colliders without a Rigidbody, so the hit has no body to name.
  EXPECT_FALSE(hit->rigidbody);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  // The normal points back against the ray, out of the face it entered.
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // too short
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));        // wrong way

  auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
  // Hits come nearest first, one for each box, although the ray also leaves Near through its back
  // face.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject.get(), near_);
  EXPECT_EQ(all[1].gameObject.get(), far_);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(RayTest, WhatTheRaySkips) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Vec3 from;
    LayerMask mask;
    bool triggers;
    const char* expect;  // name of the object hit first
  };
  // The cases change the shared Near box, so its layer and trigger flag are put back before each
  // one; otherwise a case would inherit the state of the one before.
  auto reset = [&] {
    near_->layer = 0;
    near_->getComponent<BoxCollider>()->setTrigger(false);
  };
  // Bit n of the mask stands for layer n, so clearing bit 8 hides a Near box on layer 8 and the
  // ray goes on to Far. The last case starts at the centre of Near, which is not reported from
  // inside.
  const Case cases[] = {
      {"plain", [] {}, {0, 0, 0}, kAllLayers, true, "Near"},
      {"layer outside the mask", [&] { near_->layer = 8; }, {0, 0, 0}, kAllLayers & ~(1u << 8), true, "Far"},
      {"layer inside the mask", [&] { near_->layer = 8; }, {0, 0, 0}, 1u << 8, true, "Near"},
      {"Ignore Raycast even in the mask", [&] { near_->layer = kIgnoreRaycastLayer; }, {0, 0, 0}, kAllLayers, true, "Far"},
      {"trigger reported", [&] { near_->getComponent<BoxCollider>()->setTrigger(true); }, {0, 0, 0}, kAllLayers, true, "Near"},
      {"trigger skipped when asked", [&] { near_->getComponent<BoxCollider>()->setTrigger(true); }, {0, 0, 0}, kAllLayers, false, "Far"},
      {"starting inside", [] {}, {0, 0, 5}, kAllLayers, true, "Far"},
  };
  for (const Case& k : cases) {
    reset();
    k.arrange();
    auto hit = ray(k.from, k.mask, k.triggers);
    ASSERT_TRUE(hit) << k.name;
    EXPECT_EQ(hit->gameObject->name, k.expect) << k.name;
    // True only when Near is a trigger and is also the object hit. When triggers are skipped, Near
    // is still one but the hit is Far, so false is expected.
    EXPECT_EQ(hit->isTrigger, near_->getComponent<BoxCollider>()->isTrigger() && hit->gameObject.get() == near_) << k.name;
  }
}

// Boxes, turned and stretched, and balls, met by rays from every side: the distance and the normal of
// the face the ray enters.
TEST_F(PhysicsTest, RaysMeetTurnedBoxesAndBallsExactly) {
  GameObject& slab = box("Slab", {0, 0, 0}, {8, 2, 4});
  slab.transform().setRotation(euler(0, 45, 0));
  GameObject& ball = createObject("Ball");
  ball.transform().setPosition({40, 0, 0});
  ball.addComponent<SphereCollider>()->setRadius(3.0f);
  const float r2 = std::sqrt(2.0f);
  // The slab's half sizes are 4, 1 and 2. A level ray from (-10, 0.5, -10) starts 10 * r2, about
  // 14.14, from its axis and meets the short side 2 before it, at 12.14; along the long axis it is
  // 4 before, at 10.14. The last ray passes 2 beside the ball's centre, where the half chord is
  // sqrt(9 - 4), about 2.24, so it enters after 7.76.
  const struct {
    Vec3 from, dir;
    float distance;
    Vec3 normal;
  } cases[] = {
      {{0, 10, 0}, {0, -1, 0}, 9.0f, {0, 1, 0}},                     // top face
      {{0, -10, 0}, {0, 1, 0}, 9.0f, {0, -1, 0}},                    // bottom face
      {{-10, 0.5f, -10}, {r2 / 2, 0, r2 / 2}, 10 * r2 - 2, {-r2 / 2, 0, -r2 / 2}},  // along the short axis
      {{10, 0.5f, -10}, {-r2 / 2, 0, r2 / 2}, 10 * r2 - 4, {r2 / 2, 0, -r2 / 2}},   // along the long axis
      {{40, 0, -10}, {0, 0, 1}, 7.0f, {0, 0, -1}},                   // ball, head on
      {{40, 10, 0}, {0, -1, 0}, 7.0f, {0, 1, 0}},
      {{38, -10, 0}, {0, 1, 0}, 10 - std::sqrt(5.0f), glm::normalize(Vec3(-2, -std::sqrt(5.0f), 0))},  // off centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
    auto hit = Physics::raycast(c.from, c.dir, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The length of the difference checks all three components at once, direction and unit length
    // together.
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-3f);
  }
  // Rays that pass by, or start inside.
  EXPECT_FALSE(Physics::raycast({0, 1.1f, -20}, {0, 0, 1}, 100.0f));
  // The ball reaches to x = 43, so this ray misses it by 0.1.
  EXPECT_FALSE(Physics::raycast({43.1f, 0, -20}, {0, 0, 1}, 100.0f));
  // The ray ends 2 from the centre, still inside the radius of 3, so it never crosses the surface.
  EXPECT_FALSE(Physics::raycast({40, 0, 0}, {0, 0, 1}, 2.0f));
}

// Between two steps code moves things, turns layers and casts again: every cast sees the scene as it is.
TEST_F(PhysicsTest, CastsBetweenStepsSeeWhatCodeJustMovedAndSkipTheirOwnBody) {
  GameObject& crate = box("Crate", {0, 0, 5}, {1, 1, 1});
  Rigidbody& rb = body(crate);
  rb.setUseGravity(false);
  steps(1);
  auto along = [] { return Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f); };
  ASSERT_TRUE(along());
  EXPECT_NEAR(along()->distance, 4.5f, 1e-3f);
  // No step runs from here on, so the casts must pick up the new position by themselves: the front
  // face is now at 8 - 0.5 = 7.5.
  crate.transform().setPosition({0, 0, 8});
  ASSERT_TRUE(along());
  EXPECT_NEAR(along()->distance, 7.5f, 1e-3f);
  crate.layer = kIgnoreRaycastLayer;
  EXPECT_FALSE(along());
  crate.layer = 0;
  ASSERT_TRUE(along());
  // Looking out from inside its own body, a ray finds what lies beyond it.
  GameObject& wall = box("Wall", {0, 0, 20}, {4, 4, 1});
  // The last argument names a body whose colliders are left out.
  auto fromInside = Physics::raycast({0, 0, 8}, {0, 0, 1}, 100.0f, kAllLayers, false, &rb);
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->gameObject.get(), &wall);
  // Starts outside the crate, which stands in the way at 7.5, and must still go through to the
  // wall.
  auto past = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, false, &rb);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->gameObject.get(), &wall);
}

TEST_F(PhysicsTest, RaysFindBodyChildrenMeshesTerrainsAndRoundShapes) {
  GameObject& root = createObject("Cart");
  root.transform().setPosition({0, 0, 20});
  Rigidbody& rb = body(root);
  rb.setUseGravity(false);
  box("Left", {-2, 0, 20}, {1, 1, 1}, &root.transform());
  GameObject& right = box("Right", {2, 0, 20}, {1, 1, 1}, &root.transform());
  steps(1);
  auto hit = Physics::raycast({2, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.get(), &right);
  // The hit names the child whose collider was met, but the body is the one on the parent.
  EXPECT_EQ(hit->rigidbody.get(), &rb);

  GameObject& terrain = createObject("Terrain");
  terrain.transform().setPosition({100, 0, 100});
  auto* tc = terrain.addComponent<TerrainCollider>();
  // Three samples over 20 units are 10 apart, so the middle height of 4 stands at local (10, 10),
  // which is world (110, 110) because the terrain starts at its corner.
  ASSERT_TRUE(tc->setHeights(3, 3, {0, 0, 0, 0, 4, 0, 0, 0, 0}, {20, 20}));
  auto onTerrain = Physics::raycast({110, 50, 110}, {0, -1, 0});
  ASSERT_TRUE(onTerrain);
  EXPECT_EQ(onTerrain->gameObject.get(), &terrain);
  EXPECT_NEAR(onTerrain->point.y, 4.0f, 1e-2f);
  // Takes local coordinates: halfway between a sample of 0 and the peak of 4 gives 2. The ray
  // below meets the same spot at world x = 105.
  EXPECT_NEAR(tc->heightAt(5, 10), 2.0f, 1e-4f);
  auto slope = Physics::raycast({105, 50, 110}, {0, -1, 0});
  ASSERT_TRUE(slope);
  EXPECT_NEAR(slope->point.y, 2.0f, 1e-2f);

  GameObject& ramp = createObject("Ramp");
  ramp.transform().setPosition({-100, 0, 0});
  // The triangle lies in the plane y = x / 2, so the ray at world x = -96, local x = 4, meets it
  // at height 2.
  ramp.addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {0, 0, 10}, {10, 5, 0}}, {0, 1, 2});
  auto onRamp = Physics::raycast({-96, 20, 2}, {0, -1, 0});
  ASSERT_TRUE(onRamp);
  EXPECT_NEAR(onRamp->point.y, 2.0f, 1e-2f);

  GameObject& ball = createObject("Ball");
  ball.transform().setPosition({0, 0, -50});
  ball.addComponent<SphereCollider>()->setRadius(2.0f);
  auto onBall = Physics::raycast({0, 10, -50}, {0, -1, 0});
  ASSERT_TRUE(onBall);
  EXPECT_NEAR(onBall->distance, 8.0f, 1e-2f);
  GameObject& pill = createObject("Pill");
  pill.transform().setPosition({0, 0, -80});
  auto* capsule = pill.addComponent<CapsuleCollider>();
  capsule->setRadius(0.5f);
  // The height includes the round caps, so the pill ends 2 above its centre. The point at 1.7 lies
  // in the upper cap, 0.2 from that cap's centre at 1.5.
  capsule->setHeight(4.0f);
  auto onPill = Physics::raycast({0, 10, -80}, {0, -1, 0});
  ASSERT_TRUE(onPill);
  EXPECT_NEAR(onPill->point.y, 2.0f, 1e-2f);
  EXPECT_TRUE(capsule->contains({0, 1.7f, -80}));
  EXPECT_FALSE(capsule->contains({0.6f, 0, -80}));
}

TEST_F(PhysicsTest, OverlapSphereFindsTriggersAndBodiesOnEveryLayer) {
  GameObject& zone = box("Zone", {1, 0, 0}, {1, 1, 1});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  GameObject& hidden = box("Hidden", {-1, 0, 0}, {1, 1, 1});
  // This layer hides an object from rays, but an overlap query still finds it.
  hidden.layer = kIgnoreRaycastLayer;
  GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
  crate.layer = 12;
  body(crate).setUseGravity(false);
  box("Away", {10, 0, 0}, {1, 1, 1});
  steps(1);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name);
    // Sorted so that the comparison does not depend on the order in which colliders are returned.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Crate", "Hidden", "Zone"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, 1u << 12)), (std::vector<std::string>{"Crate"}));
  // The nearest faces are 0.5 from the origin, out of reach of a radius of 0.2.
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 0.2f).empty());
}

// Over a mesh a ball overlaps when any triangle comes within its radius: over a face, past an edge or
// round a corner.
TEST_F(PhysicsTest, OverlapSphereMeetsMeshTrianglesByTheirNearestPoint) {
  GameObject& ramp = createObject("Ramp");
  ramp.transform().setPosition({50, 0, 0});
  ramp.addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {0, 0, 10}, {10, 5, 0}}, {0, 1, 2});
  steps(1);
  const Vec3 up = glm::normalize(Vec3(-1, 2, 0));  // the face's normal
  // The mean of the three corners, a point well inside the face, so moving along the normal
  // measures the distance to the face and not to an edge.
  const Vec3 face = Vec3(50, 0, 0) + Vec3(10, 5, 10) / 3.0f;
  // A centre 0.9 from the face is found from either side with radius 1, and one 1.1 away is not.
  // The point (50, 0, 11) is 1 beyond the corner at z = 10, so 1.1 reaches it and 0.9 does not.
  const struct {
    Vec3 centre;
    float radius;
    bool found;
  } cases[] = {
      {face + up * 0.9f, 1.0f, true},         {face + up * 1.1f, 1.0f, false},
      {face - up * 0.9f, 1.0f, true},         {{49.5f, 0, -0.5f}, 0.8f, true},  // the corner is 0.71 away
      {{49.5f, 0, -0.5f}, 0.6f, false},       {{50, 0, 11}, 1.1f, true},         // past the far corner
      {{50, 0, 11}, 0.9f, false},             {{80, 0, 0}, 5.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius);
    const auto found = Physics::overlapSphere(c.centre, c.radius);
    EXPECT_EQ(std::find(found.begin(), found.end(), ramp.getComponent<Collider>()) != found.end(), c.found);
  }
}

}  // namespace physics_test

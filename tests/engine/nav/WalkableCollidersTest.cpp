/*
 * Loads scenes of box and terrain colliders and checks which of them end up in the navigation
 * mesh. The NavSystem is added before the load, because the mesh comes from the scene being
 * loaded; an agent is created afterwards and plans over it. The route the agent picks then shows
 * which colliders counted as ground or obstacle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TestWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

// Returns the collider so that the caller can make it a trigger or switch it off while the load
// callback is still running, before the mesh is built from it.
BoxCollider& box(const char* name, Vec3 centre, Vec3 size, bool walkable) {
  GameObject& o = createObject(name);
  o.transform().setPosition(centre);
  auto* c = o.addComponent<BoxCollider>();
  c->setSize(size);
  c->walkable = walkable;
  return *c;
}

}  // namespace

TEST(WalkableColliders, TheSceneMeshComesFromWalkableCollidersAlone) {
  TestWorld world(0.02);
  NavSystem& nav = world.engine().addModule(std::make_unique<NavSystem>());
  GameObject* wall = nullptr;
  world.load([&] {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40}, true);
    // Covers x from -20 to 10 on ground that reaches 20, which leaves a 10 m gap.
    wall = &box("Wall", {-5, 1.5f, 0}, {30, 3, 1}, true).gameObject();
    // Across the gap, but neither is part of the ground.
    box("Sign", {15, 1.5f, 0}, {10, 3, 1}, false);
    // This and the sign both fill x from 10 to 20. If either counted, the gap would be shut and
    // the route below would not exist.
    box("Boost zone", {15, 1.5f, 0}, {10, 3, 1}, true).setTrigger(true);
    box("Crate", {0, 10, 0}, {8, 1, 8}, true).setEnabled(false);
  });
  ASSERT_TRUE(nav.mesh() && !nav.mesh()->empty());
  // The crate's top would lie at 10.5, with the ground far outside the 1 m reach.
  EXPECT_FALSE(nav.mesh()->nearest({0, 10.5f, 0}, {1, 1, 1}));  // the switched-off crate

  NavAgent* agent = createObject("Navigator").addComponent<NavAgent>();
  agent->transform().setPosition({0, 0.5f, -10});
  ASSERT_TRUE(agent->setDestination({0, 0, 10}));
  ASSERT_FALSE(agent->corners().empty());
  EXPECT_GT(agent->corners()[0].x, 10.0f);  // round the wall, through the gap

  // Taking the wall away and rebuilding opens the straight way.
  world.engine().setActive(*wall, false);
  ASSERT_TRUE(nav.rebuild());
  // No new destination is set: the agent has to drop its old route and plan again on the rebuilt
  // mesh by itself.
  EXPECT_GT(glm::normalize(agent->desiredVelocity()).z, 0.99f);

  // The next scene has nothing to drive on: its load leaves no mesh behind.
  world.load([] { createObject("Menu"); }, "Menu", 91);
  EXPECT_TRUE(nav.mesh()->empty());
}

TEST(WalkableColliders, HillyTerrainIsGround) {
  TestWorld world(0.02);
  NavSystem& nav = world.engine().addModule(std::make_unique<NavSystem>());
  world.load([&] {
    GameObject& o = createObject("Terrain");
    o.transform().setPosition({-50, 0, -50});
    auto* terrain = o.addComponent<TerrainCollider>();
    // 51 samples make 50 intervals over 100 m, one every 2 m. The steepest slope is then about 2 *
    // 0.3 / 2 = 0.3, or 17 degrees.
    constexpr int kSamples = 51;
    std::vector<float> heights;
    for (int r = 0; r < kSamples; ++r)
      for (int c = 0; c < kSamples; ++c) heights.push_back(2.0f * std::sin(c * 0.3f) * std::cos(r * 0.2f));
    ASSERT_TRUE(terrain->setHeights(kSamples, kSamples, heights, {100, 100}));
    terrain->walkable = true;
  });
  ASSERT_TRUE(nav.mesh() && !nav.mesh()->empty());

  NavAgent* agent = createObject("Navigator").addComponent<NavAgent>();
  agent->transform().setPosition({-30, 2.5f, -30});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->setDestination({30, 0, 30}));
  // The straight line is 60 * sqrt(2), about 84.9 m; the rest is room for snapping to the mesh.
  EXPECT_GT(agent->remainingDistance(), 84.0f);
  const Vec3 v = glm::normalize(agent->desiredVelocity());
  EXPECT_GT(glm::dot(Vec2(v.x, v.z), glm::normalize(Vec2(1, 1))), 0.9f);
}

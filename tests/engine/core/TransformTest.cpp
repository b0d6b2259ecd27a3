#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerConventionIsZThenXThenY) {
  // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward down (-y); roll 90 turns right (+x) to +y.
  expectNear(euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  expectNear(euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  expectNear(euler(0, 0, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  // Yaw is outermost: pitch then yaw.
  expectNear(euler(90, 90, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  expectNear(euler(0, 90, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  const Vec3 angles[] = {{10, 20, 30}, {-30, 200, 5}, {80, 0, 0}, {0, 0, 0}};
  for (Vec3 a : angles) EXPECT_GT(std::abs(glm::dot(euler(eulerAngles(euler(a))), euler(a))), 0.99999f);
}

TEST(Transform, QuaternionEqualityUsesTheDotProduct) {
  EXPECT_TRUE(sameRotation(kIdentity, euler(0, 0.0001f, 0)));
  EXPECT_FALSE(sameRotation(kIdentity, euler(0, 1, 0)));
  EXPECT_FALSE(sameRotation(kIdentity, Quat(-1, 0, 0, 0)));  // same orientation, but not "equal"
}

TEST(Transform, HierarchyKeepsWorldPoseAndFindsChildren) {
  TestWorld w;
  w.load([] {});
  GameObject& p = createObject("parent");
  p.transform().setPosition({10, 0, 0});
  p.transform().setRotation(euler(0, 90, 0));
  GameObject& c = createObject("child");
  c.transform().setPosition({10, 0, 5});
  c.transform().setParent(&p.transform());
  expectNear(c.transform().position(), {10, 0, 5});
  expectNear(c.transform().localPosition(), {-5, 0, 0});
  EXPECT_EQ(p.transform().find("child"), &c.transform());
  EXPECT_TRUE(c.transform().isChildOf(p.transform()));
  EXPECT_EQ(&c.transform().root(), &p.transform());
  c.transform().setParent(nullptr, false);
  expectNear(c.transform().position(), {-5, 0, 0});
}

TEST(Transform, LookupsFollowHierarchyOrder) {
  TestWorld w;
  struct Tag : Behaviour {};
  w.load([] {
    auto& a = createObject("a");
    auto& b = createObject("b", &a.transform());
    auto& hidden = createObject("hidden", &a.transform());
    hidden.setActive(false);
    hidden.addComponent<Tag>();
    b.addComponent<Tag>();
    createObject("c").addComponent<Tag>();
  });
  GameObject* a = GameObject::find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(&a->getComponentInChildren<Tag>()->gameObject(), GameObject::find("b"));
  EXPECT_EQ(a->getComponentsInChildren<Tag>().size(), 1u);
  EXPECT_EQ(a->getComponentsInChildren<Tag>(true).size(), 2u);
  EXPECT_EQ(findObjectsOfType<Tag>().size(), 2u);
  EXPECT_EQ(&findObjectOfType<Tag>()->gameObject(), GameObject::find("b"));
  EXPECT_EQ(GameObject::find("b")->getComponentInParent<Tag>(), GameObject::find("b")->getComponent<Tag>());
}

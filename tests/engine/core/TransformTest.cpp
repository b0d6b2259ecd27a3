#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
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

// World poses are kept between reads: after any mix of moves, turns, scales and reparenting, read in any
// order, each transform answers what its chain of local poses gives, and its world change count moves
// exactly when it or an ancestor changed.
TEST(Transform, KeptWorldPosesFollowEveryChangeAboveThem) {
  TestWorld w;
  w.load([] {});
  std::vector<Transform*> t;
  for (int i = 0; i < 6; ++i) t.push_back(&createObject("t" + std::to_string(i)).transform());
  // t0 <- t1 <- t2 <- t3, t0 <- t4; t5 on its own.
  t[1]->setParent(t[0]);
  t[2]->setParent(t[1]);
  t[3]->setParent(t[2]);
  t[4]->setParent(t[0]);
  auto reference = [](const Transform& x) {
    Mat4 m(1.0f);
    for (const Transform* p = &x; p; p = p->parent()) m = trs(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
  };
  auto referenceRotation = [](const Transform& x) {
    Quat q = kIdentity;
    for (const Transform* p = &x; p; p = p->parent()) q = p->localRotation() * q;
    return q;
  };
  Random::seed(7);
  for (int step = 0; step < 300; ++step) {
    std::vector<unsigned> before;
    for (Transform* x : t) before.push_back(x->worldChangeCount());
    Transform& x = *t[static_cast<std::size_t>(Random::range(0, 6))];
    const Vec3 v(Random::range(-5.0f, 5.0f), Random::range(-5.0f, 5.0f), Random::range(-5.0f, 5.0f));
    bool moved = true;
    switch (Random::range(0, 6)) {
      case 0: x.setLocalPosition(v); break;
      case 1: x.setRotation(euler(v * 30.0f)); break;
      case 2: x.setLocalScale(glm::abs(v) * 0.2f + Vec3(0.5f)); break;
      case 3: x.setPosition(v); break;
      case 4: x.translate(v, step % 2 == 0); break;
      default: {
        Transform* to = t[static_cast<std::size_t>(Random::range(0, 6))];
        Transform* parent = step % 3 == 0 ? nullptr : to;
        moved = parent != x.parent() && (!parent || !parent->isChildOf(x));
        if (moved) x.setParent(parent, step % 2 == 0);
      }
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
      // Some are read straight away and some only later, so both fresh and long-kept poses are checked.
      const std::size_t k = (i + static_cast<std::size_t>(step)) % t.size();
      const Transform& y = *t[k];
      SCOPED_TRACE(testing::Message() << "step " << step << ", t" << k);
      const Mat4 m = reference(y);
      expectNear(y.position(), Vec3(m[3]), 1e-3f);
      expectNear(y.transformPoint({1, 2, 3}), Vec3(m * Vec4(1, 2, 3, 1)), 1e-3f);
      expectNear(y.inverseTransformPoint(Vec3(m * Vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-2f);
      expectNear(y.rotation() * Vec3(1, 2, 3), referenceRotation(y) * Vec3(1, 2, 3), 1e-3f);
      if (moved && y.isChildOf(x)) EXPECT_NE(y.worldChangeCount(), before[k]);
      else EXPECT_EQ(y.worldChangeCount(), before[k]);
    }
  }
  // A destroyed child leaves its parent's list: moving the parent reaches only those left, and they
  // still follow it.
  Transform& top = *t[0];
  top.setParent(nullptr);
  t[1]->setParent(&top);
  t[4]->setParent(&top);
  const int children = top.childCount();
  destroyImmediate(&t[1]->gameObject());
  top.setLocalPosition({3, 0, 0});
  top.setLocalScale({2, 2, 2});
  expectNear(t[4]->position(), Vec3(reference(*t[4])[3]), 1e-3f);
  EXPECT_EQ(top.childCount(), children - 1);
}

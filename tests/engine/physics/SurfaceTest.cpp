#include "PhysicsFixture.h"

namespace physics_test {

// The navigation mesh is built from these triangles, so they must sit on the surface and face out.
TEST_F(PhysicsTest, WorldTrianglesCoverEachShapeAndFaceOutwards) {
  GameObject& b = box("Box", {10, 1, 0}, {2, 2, 4});
  b.transform().setEulerAngles({0, 45, 0});
  GameObject& s = createObject("Ball");
  s.transform().setPosition({-10, 2, 0});
  s.addComponent<SphereCollider>()->setRadius(1.5f);
  GameObject& c = createObject("Pill");
  c.transform().setPosition({0, 3, 10});
  auto* capsule = c.addComponent<CapsuleCollider>();
  capsule->setDirection(CapsuleCollider::Direction::Z);
  capsule->setHeight(5.0f);
  GameObject& t = createObject("Hill");
  auto* terrain = t.addComponent<TerrainCollider>();
  terrain->setHeights(4, 3, {0, 1, 1, 0, 0, 2, 2, 0, 0, 1, 1, 0}, {30, 20});
  steps(1);

  struct Shape {
    Collider* collider;
    Vec3 inside;
  };
  for (Shape k : {Shape{b.getComponent<Collider>(), {10, 1, 0}}, Shape{s.getComponent<Collider>(), {-10, 2, 0}},
                  Shape{capsule, {0, 3, 10}}}) {
    std::vector<Vec3> v{{99, 99, 99}};  // appends after what is there
    std::vector<int> idx;
    k.collider->appendWorldTriangles(v, idx);
    ASSERT_GE(idx.size(), 36u) << k.collider->gameObject().name;
    ASSERT_EQ(idx.size() % 3, 0u);
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      ASSERT_GE(idx[i], 1);
      const Vec3 a = v[idx[i]], bb = v[idx[i + 1]], cc = v[idx[i + 2]];
      const Vec3 n = glm::cross(bb - a, cc - a);
      EXPECT_GT(glm::dot(n, (a + bb + cc) / 3.0f - k.inside), 0.0f) << k.collider->gameObject().name << " triangle " << i / 3;
    }
    // Every corner lies on the surface: a ray from outside towards the centre meets it there.
    for (Vec3 p : std::vector<Vec3>(v.begin() + 1, v.end())) {
      const Vec3 dir = glm::normalize(k.inside - p);
      auto hit = Physics::raycast(p - dir * 5.0f, dir, 10.0f);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, 5.0f, 0.35f) << k.collider->gameObject().name;  // coarse for round shapes
    }
  }
  std::vector<Vec3> v;
  std::vector<int> idx;
  terrain->appendWorldTriangles(v, idx);
  ASSERT_EQ(v.size(), 12u);
  ASSERT_EQ(idx.size(), 3u * 2u * 3u * 2u);
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const Vec3 n = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
    EXPECT_GT(n.y, 0.0f);
  }
  EXPECT_NEAR(v[5].y, 2.0f, 1e-5f);
  EXPECT_NEAR(v[5].x, 10.0f, 1e-4f);
  EXPECT_NEAR(v[5].z, 10.0f, 1e-4f);

  // The world lists what is live; a switched-off collider leaves the list.
  const auto& live = physics->colliders();
  EXPECT_EQ(live.size(), 4u);
  s.getComponent<Collider>()->setEnabled(false);
  EXPECT_EQ(std::count(live.begin(), live.end(), s.getComponent<Collider>()), 0);
  EXPECT_EQ(physics->colliders().size(), 3u);
}

}  // namespace physics_test

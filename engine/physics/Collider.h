#pragma once
// Colliders: a collider belongs to the Rigidbody on its object or its nearest ancestor (several of
// them make one compound body); without one it is static. Triggers report overlaps and never push.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;
class btCollisionObject;
class btStridingMeshInterface;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // Scene-set: the navigation mesh is built from walkable colliders when a scene loads.
  bool walkable = false;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // Offset of the shape in the object's local space.
  Vec3 centre() const { return centre_; }
  void setCentre(Vec3 c);
  const PhysicsMaterial& material() const { return material_; }
  void setMaterial(const PhysicsMaterial& m);

  // The body this collider moves with, or null when it is static (or not in the world).
  Rigidbody* attachedRigidbody() const;
  // True while the collider takes part in the physics world.
  bool inWorld() const { return world_ != nullptr; }

  // Its surface in world space (primitives coarsely tessellated), wound so that cross(b - a, c - a)
  // points out of the surface. Appends to the arrays; indices refer to the whole vertex array.
  virtual void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
  // Whether a world point lies inside the solid; surfaces without an inside answer false.
  virtual bool contains(Vec3 worldPoint) const = 0;

 protected:
  // The Bullet shape for the collider's current size at this world scale; null when it has none.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
  // Volume used to weigh the centre of mass of a compound body.
  virtual float volume(Vec3 scale) const = 0;
  // Shapes that a moving body may not carry (triangle meshes, heightfields).
  virtual bool staticOnly() const { return false; }
  // Where the Bullet shape's origin sits in the object's (scaled) local space.
  virtual Vec3 shapeOrigin(Vec3 scale) const { return centre_ * scale; }
  // Tells the world to rebuild this collider's shape before the next step or query.
  void markDirty();
  // The object's world pose with the centre offset applied (scaled).
  Mat4 shapeToWorld() const;
  // Drops the Bullet shape before a derived class frees data the shape reads.
  void releaseShape();

  void onLiveChanged(bool live) override;
  void onDestroyed() override;

 private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  Vec3 centre_{0.0f};
  PhysicsMaterial material_;

  // World bookkeeping.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* owner_ = nullptr;  // the body whose compound holds it, if any
  int childIndex_ = -1;         // index in the owner's compound shape
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
  Mat4 relative_{1.0f};  // shape pose in the owner's body frame (centre of mass origin)
  unsigned stamp_ = 0;   // pose stamp of the transform when last synced
  int layer_ = 0;
  bool dirty_ = false;
  std::size_t slot_ = 0;  // index in the world's collider list
};

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool contains(Vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool contains(Vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };
  float radius() const { return radius_; }
  void setRadius(float r);
  // Whole length, end caps included; never below twice the radius.
  float height() const { return height_; }
  void setHeight(float h);
  Direction direction() const { return direction_; }
  void setDirection(Direction d);
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool contains(Vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;

 private:
  // Segment end points and radius in world space.
  void worldSegment(Vec3& a, Vec3& b, float& r) const;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

// A static triangle mesh in the object's local space. A degenerate mesh is logged and left empty.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  // False (and a logged warning) when the mesh is unusable; the collider then has no surface.
  bool setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool contains(Vec3) const override { return false; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3) const override { return 0.0f; }
  bool staticOnly() const override { return true; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  mutable std::unique_ptr<btStridingMeshInterface> mesh_;
};

// A heightfield: `columns` x `rows` samples (row-major, rows along z) spanning size.x by size.z from the
// object's origin; heights are local y in metres.
class TerrainCollider : public Collider {
 public:
  // False (and a logged warning) for fewer than 2x2 samples, a wrong count, a bad size or NaN heights.
  bool setHeights(int columns, int rows, std::vector<float> heights, Vec2 size);
  // Local height at a local (x, z), bilinear; 0 outside.
  float heightAt(float x, float z) const;
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool contains(Vec3) const override { return false; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3) const override { return 0.0f; }
  bool staticOnly() const override { return true; }
  Vec3 shapeOrigin(Vec3 scale) const override;

 private:
  int columns_ = 0, rows_ = 0;
  std::vector<float> heights_;
  mutable std::vector<float> scaled_;  // the copy Bullet reads
  Vec2 size_{0.0f};
  float minHeight_ = 0, maxHeight_ = 0;
};

}  // namespace engine

/*
 * Turns collider settings into Bullet shapes for the simulation, world-space triangles and
 * point-containment tests. The simple setters check a value, store it and call markDirty, so the
 * shape is remade later from the stored fields; a rejected value leaves the old one in place. Mesh
 * and terrain data take another path: releaseShape first takes the collider out of the world, then
 * the arrays are replaced and a live collider is added again. Box, sphere and capsule apply the
 * transform's scale by the same rules in each of the three forms, so a change to one form must be
 * made in the others.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Adds a triangle of a convex surface, turned so its normal points away from `inside`.
void addOutward(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
  // Taken before the insert, so the new indices count from the vertices already in the array.
  const int base = static_cast<int>(v.size());
  // Swapping two corners flips the normal. With `inside` at the origin, a (1,0,0), b (1,0,1) and c
  // (1,1,0) give the normal (-1,0,0); its dot product with the centroid is -1, so b and c trade
  // places. This also corrects the winding under a mirroring scale.
  if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  v.insert(v.end(), {a, b, c});
  idx.insert(idx.end(), {base, base + 1, base + 2});
}

// A coarse latitude-longitude ball; `stretch` pushes the upper half up and the lower half down along
// the local y axis (a capsule).
void appendBall(std::vector<Vec3>& v, std::vector<int>& idx, const Mat4& toWorld, float r, float stretch) {
  // Four middle bands of two triangles per segment and two pole bands of one make (4 * 2 + 2) * 8
  // = 80 triangles.
  constexpr int kRings = 6, kSegments = 8;
  auto point = [&](int ring, int seg) {
    const float lat = glm::pi<float>() * (static_cast<float>(ring) / kRings - 0.5f);
    const float lon = glm::two_pi<float>() * static_cast<float>(seg) / kSegments;
    Vec3 p(r * std::cos(lat) * std::cos(lon), r * std::sin(lat), r * std::cos(lat) * std::sin(lon));
    // The equator, ring 3, counts as upper, so the band from ring 2 to ring 3 becomes the
    // capsule's side. With r and stretch both 0.5, ring 2 lies at y = -0.75 and ring 3 at y = 0.5.
    p.y += ring * 2 >= kRings ? stretch : -stretch;
    return Vec3(toWorld * Vec4(p, 1.0f));
  };
  const Vec3 inside = Vec3(toWorld * Vec4(0, 0, 0, 1));
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      Vec3 a = point(ring, seg), b = point(ring, seg + 1), c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
      // In the first band a and b are both the lower pole, and in the last c and d are both the
      // upper one; the triangle that would have no area is skipped there.
      if (ring > 0) addOutward(v, idx, a, b, c, inside);
      if (ring < kRings - 1) addOutward(v, idx, a, c, d, inside);
    }
}

// A ball must stay round under uneven scale, so the largest axis decides: a scale of (1, -3, 2)
// gives 3.
float maxAbs(Vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

bool positive(float v, const char* what, const Collider& c) {
  if (std::isfinite(v) && v > 0.0f) return true;
  Log::warning(fmt::format("{} on \"{}\" must be a positive number; ignored", what, c.gameObject().name));
  return false;
}

}  // namespace

// ---- Collider ----------------------------------------------------------------------------------------

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  // A trigger has a Bullet object of its own, while a solid collider may be part of a body's
  // compound, so the switch needs a rebuild and not just a flag.
  trigger_ = on;
  markDirty();
}

void Collider::setCentre(Vec3 c) {
  if (!isFinite(c)) {
    Log::warning(fmt::format("Collider centre on \"{}\" is not finite; ignored", gameObject().name));
    return;
  }
  centre_ = c;
  markDirty();
}

void Collider::setMaterial(const PhysicsMaterial& m) {
  if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0.0f) {
    Log::warning(fmt::format("Physics material on \"{}\" is invalid; ignored", gameObject().name));
    return;
  }
  material_ = m;
  markDirty();
}

Rigidbody* Collider::attachedRigidbody() const { return owner_; }

void Collider::markDirty() {
  // Outside the world there is nothing to refresh; the stored fields are read when a shape is next
  // made.
  if (world_) world_->markDirty(*this);
}

Mat4 Collider::shapeToWorld() const {
  const Transform& t = transform();
  // The centre is applied first, so it is scaled and rotated with the object: at x = 10 with scale
  // 2 and no rotation, a centre of 1 lands at 12.
  return trs(t.position(), t.rotation(), t.lossyScale()) * glm::translate(Mat4(1.0f), centre_);
}

void Collider::releaseShape() {
  // The order matters: the world must let go of the Bullet object before it is destroyed, and the
  // object refers to the shape, so the shape goes last.
  if (world_) world_->remove(*this);
  object_.reset();
  shape_.reset();
}

void Collider::onLiveChanged(bool live) { PhysicsWorld::follow(*this, live); }

void Collider::onDestroyed() { PhysicsWorld::follow(*this, false); }

// ---- BoxCollider -------------------------------------------------------------------------------------

void BoxCollider::setSize(Vec3 s) {
  // Zero is accepted, which allows a flat box.
  if (!isFinite(s) || s.x < 0 || s.y < 0 || s.z < 0) {
    Log::warning(fmt::format("Box size on \"{}\" must be finite and not negative; ignored", gameObject().name));
    return;
  }
  size_ = s;
  markDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
  // Bullet takes half extents, and abs keeps them positive under a mirroring scale: size 2 at
  // scale -3 gives 3.
  return std::make_unique<btBoxShape>(bt::vec(glm::abs(size_ * scale) * 0.5f));
}

float BoxCollider::volume(Vec3 scale) const {
  Vec3 s = glm::abs(size_ * scale);
  return s.x * s.y * s.z;
}

void BoxCollider::appendWorldTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  const Mat4 m = shapeToWorld();
  const Vec3 h = size_ * 0.5f;
  const Vec3 inside = Vec3(m * Vec4(0, 0, 0, 1));
  auto corner = [&](float x, float y, float z) { return Vec3(m * Vec4(x * h.x, y * h.y, z * h.z, 1.0f)); };
  // Each of the six faces fixes one axis at -1 or 1 and walks the other two round a square, which
  // is then split along its q[0]-q[2] diagonal.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 q[4];
      const float a[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k) {
        float c[3];
        c[axis] = side;
        c[(axis + 1) % 3] = a[k][0];
        c[(axis + 2) % 3] = a[k][1];
        q[k] = corner(c[0], c[1], c[2]);
      }
      // Both sides of an axis use the same corner order, so one of them would face inwards without
      // addOutward.
      addOutward(v, idx, q[0], q[1], q[2], inside);
      addOutward(v, idx, q[0], q[2], q[3], inside);
    }
}

bool BoxCollider::contains(Vec3 p) const {
  // The inverse undoes the scale, so the unscaled half size is the right limit: with size 2 and
  // scale 3, a point 2.5 from the centre becomes about 0.83, within 1. Points on the surface count
  // as inside.
  const Vec3 local = Vec3(glm::inverse(shapeToWorld()) * Vec4(p, 1.0f));
  const Vec3 h = size_ * 0.5f;
  return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

// ---- SphereCollider ----------------------------------------------------------------------------------

void SphereCollider::setRadius(float r) {
  if (!positive(r, "Sphere radius", *this)) return;
  radius_ = r;
  markDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
  return std::make_unique<btSphereShape>(radius_ * maxAbs(scale));
}

float SphereCollider::volume(Vec3 scale) const {
  const float r = radius_ * maxAbs(scale);
  // The factor is 4/3 pi.
  return 4.18879f * r * r * r;
}

void SphereCollider::appendWorldTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  const Transform& t = transform();
  // The matrix has unit scale because the radius already carries it; shapeToWorld here would scale
  // the ball twice and squash it under uneven scale. The centre offset is therefore scaled by
  // hand.
  const Mat4 m = trs(t.position(), t.rotation(), Vec3(1.0f)) * glm::translate(Mat4(1.0f), centre() * t.lossyScale());
  appendBall(v, idx, m, radius_ * maxAbs(t.lossyScale()), 0.0f);
}

bool SphereCollider::contains(Vec3 p) const {
  const Vec3 c = Vec3(shapeToWorld() * Vec4(0, 0, 0, 1));
  return glm::length(p - c) <= radius_ * maxAbs(transform().lossyScale());
}

// ---- CapsuleCollider ---------------------------------------------------------------------------------

void CapsuleCollider::setRadius(float r) {
  if (!positive(r, "Capsule radius", *this)) return;
  radius_ = r;
  markDirty();
}

void CapsuleCollider::setHeight(float h) {
  if (!positive(h, "Capsule height", *this)) return;
  height_ = h;
  markDirty();
}

void CapsuleCollider::setDirection(Direction d) {
  direction_ = d;
  markDirty();
}

namespace {
// The capsule's axis and the two across it, as indices into a Vec3.
struct CapsuleAxes {
  int along, a, b;
};
CapsuleAxes capsuleAxes(CapsuleCollider::Direction d) {
  // Relies on the enum values being the Vec3 indices: Z gives along 2, a 0 and b 1.
  const int along = static_cast<int>(d);
  return {along, (along + 1) % 3, (along + 2) % 3};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
  const CapsuleAxes ax = capsuleAxes(direction_);
  const float r = radius_ * std::max(std::abs(scale[ax.a]), std::abs(scale[ax.b]));
  // Bullet wants the length between the cap centres, without the caps. Height 2 and radius 0.5
  // give 1; height 1 and radius 1 would give -1, so it is held at 0 and the capsule becomes a
  // ball.
  const float h = std::max(height_ * std::abs(scale[ax.along]) - 2.0f * r, 0.0f);
  switch (direction_) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(r, h);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(r, h);
    default: return std::make_unique<btCapsuleShape>(r, h);
  }
}

float CapsuleCollider::volume(Vec3 scale) const {
  const CapsuleAxes ax = capsuleAxes(direction_);
  const float r = radius_ * std::max(std::abs(scale[ax.a]), std::abs(scale[ax.b]));
  const float h = std::max(height_ * std::abs(scale[ax.along]) - 2.0f * r, 0.0f);
  // A cylinder of length h plus the two caps, which together make one ball. The radius and h must
  // follow makeShape, or the weight given to the shape no longer fits it.
  return 3.14159265f * r * r * (h + 4.0f / 3.0f * r);
}

void CapsuleCollider::worldSegment(Vec3& a, Vec3& b, float& r) const {
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const CapsuleAxes ax = capsuleAxes(direction_);
  r = radius_ * std::max(std::abs(scale[ax.a]), std::abs(scale[ax.b]));
  // Half of the h in makeShape: height 2 and radius 0.5 give 0.5. When the caps take up the whole
  // height it is 0 and both end points coincide.
  const float half = std::max(height_ * std::abs(scale[ax.along]) * 0.5f - r, 0.0f);
  Vec3 dir(0.0f);
  dir[ax.along] = 1.0f;
  // The offset is scaled first and then rotated, the same order as in shapeToWorld.
  const Vec3 c = t.position() + t.rotation() * (centre() * scale);
  const Vec3 d = t.rotation() * dir;
  a = c - d * half;
  b = c + d * half;
}

void CapsuleCollider::appendWorldTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  Vec3 a, b;
  float r;
  worldSegment(a, b, r);
  const Transform& t = transform();
  // The ball is built along its local y; turn y onto the capsule's axis.
  Quat turn = kIdentity;
  // Turning -90 degrees about z takes +y to +x, and 90 degrees about x takes +y to +z; a Y capsule
  // needs no turn.
  if (direction_ == Direction::X) turn = angleAxis(-90.0f, Vec3(0, 0, 1));
  if (direction_ == Direction::Z) turn = angleAxis(90.0f, Vec3(1, 0, 0));
  const Mat4 m = trs((a + b) * 0.5f, t.rotation() * turn, Vec3(1.0f));
  // The stretch is half the segment, since each half of the ball moves that far from the middle.
  appendBall(v, idx, m, r, glm::length(b - a) * 0.5f);
}

bool CapsuleCollider::contains(Vec3 p) const {
  Vec3 a, b;
  float r;
  worldSegment(a, b, r);
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Finds the nearest point on the segment as a fraction from a to b. For ends at y = -0.5 and
  // 0.5, a point at y = 0.9 gives 1.4, clamped to 1, and lies 0.4 from b. A segment of no length
  // would divide by zero, so a is used.
  const float s = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * s)) <= r;
}

// ---- MeshCollider ------------------------------------------------------------------------------------

MeshCollider::MeshCollider() = default;
// The shape in the base class reads mesh_, and derived members are destroyed before base ones, so
// the shape has to go first.
MeshCollider::~MeshCollider() { releaseShape(); }

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  const char* problem = nullptr;
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) problem = "has no whole triangles";
  // Each later check runs only if the earlier ones passed; the area check indexes the vertices and
  // depends on this range check.
  if (!problem)
    for (int i : indices)
      if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) problem = "has an index out of range";
  if (!problem)
    for (Vec3 p : vertices)
      if (!isFinite(p)) problem = "has a vertex that is not finite";
  if (!problem) {
    bool area = false;
    for (std::size_t i = 0; i + 2 < indices.size() && !area; i += 3) {
      Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
      // The cross product's length is twice the triangle's area. One triangle above the threshold
      // is enough and ends the loop.
      area = glm::length(glm::cross(b - a, c - a)) > 1e-9f;
    }
    if (!area) problem = "is degenerate (no triangle has an area)";
  }
  if (problem) {
    Log::warning(fmt::format("Mesh collider on \"{}\" {}; it has no surface", gameObject().name, problem));
    // Unlike the simple setters, a failure does not keep the old mesh: the emptied arrays replace
    // it below.
    vertices.clear();
    indices.clear();
  }
  releaseShape();
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Allowed only after releaseShape, as the old shape held a pointer to this mesh.
  mesh_.reset();
  // releaseShape took the collider out of the world, so a live one is put back. This also runs for
  // an emptied mesh, for which makeShape returns null.
  if (isActiveAndEnabled() && gameObject().isLive())
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
  return problem == nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
  if (indices_.empty()) return nullptr;
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  // The scale is baked into the vertices, so a new scale needs a new shape.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
    mesh->addTriangle(bt::vec(vertices_[indices_[i]] * scale), bt::vec(vertices_[indices_[i + 1]] * scale),
                      bt::vec(vertices_[indices_[i + 2]] * scale), false);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // The Bullet shape does not own its mesh; the member keeps it alive for as long as the shape
  // uses it.
  mesh_ = std::move(mesh);
  return shape;
}

void MeshCollider::appendWorldTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  const Mat4 m = shapeToWorld();
  const int base = static_cast<int>(v.size());
  for (Vec3 p : vertices_) v.push_back(Vec3(m * Vec4(p, 1.0f)));
  for (int i : indices_) idx.push_back(base + i);
}

// ---- TerrainCollider ---------------------------------------------------------------------------------

bool TerrainCollider::setHeights(int columns, int rows, std::vector<float> heights, Vec2 size) {
  const char* problem = nullptr;
  // The product is taken in size_t so that large counts do not overflow an int, and the negated
  // size comparisons also catch NaN.
  if (columns < 2 || rows < 2) problem = "needs at least 2 x 2 samples";
  else if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    problem = "has a sample count that does not match its columns and rows";
  else if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
    problem = "has a size that is not positive";
  else if (std::any_of(heights.begin(), heights.end(), [](float h) { return !std::isfinite(h); }))
    problem = "has a height that is not finite";
  if (problem) {
    // Returning before releaseShape leaves the previous terrain, and its place in the world, as
    // they were.
    Log::warning(fmt::format("Terrain collider on \"{}\" {}; ignored", gameObject().name, problem));
    return false;
  }
  releaseShape();
  columns_ = columns;
  rows_ = rows;
  heights_ = std::move(heights);
  size_ = size;
  // At least four samples have passed the checks, so both iterators are valid.
  auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;
  if (isActiveAndEnabled() && gameObject().isLive())
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
  return true;
}

float TerrainCollider::heightAt(float x, float z) const {
  if (columns_ < 2 || x < 0 || z < 0 || x > size_.x || z > size_.y) return 0.0f;
  const float fx = x / size_.x * static_cast<float>(columns_ - 1);
  const float fz = z / size_.y * static_cast<float>(rows_ - 1);
  // The far edge belongs to the last cell. With 5 columns over 8 metres, x = 3 gives fx 1.5, so i
  // = 1 and u = 0.5; x = 8 gives fx 4, held to i = 3 with u = 1, so column 5 is never read.
  const int i = std::min(static_cast<int>(fx), columns_ - 2), j = std::min(static_cast<int>(fz), rows_ - 2);
  const float u = fx - static_cast<float>(i), w = fz - static_cast<float>(j);
  auto h = [&](int c, int r) { return heights_[static_cast<std::size_t>(r) * columns_ + c]; };
  // Blends along x on the two neighbouring rows, then between those rows along z.
  return (h(i, j) * (1 - u) + h(i + 1, j) * u) * (1 - w) + (h(i, j + 1) * (1 - u) + h(i + 1, j + 1) * u) * w;
}

Vec3 TerrainCollider::shapeOrigin(Vec3 scale) const {
  // Bullet centres a heightfield on its bounds, while the samples here start at the object's
  // origin. Heights from 2 to 6 therefore put the shape's origin at y = 4, plus the centre, before
  // scaling.
  return (centre() + Vec3(size_.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, size_.y * 0.5f)) * scale;
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vec3 scale) const {
  if (columns_ < 2) return nullptr;
  // Bullet keeps a pointer to these samples and makes no copy, so the array must stay in place
  // while the shape lives.
  scaled_.resize(heights_.size());
  for (std::size_t i = 0; i < heights_.size(); ++i) scaled_[i] = heights_[i] * scale.y;
  float lo = minHeight_ * scale.y, hi = maxHeight_ * scale.y;
  // A negative y scale turns the range over: heights 1 to 3 at scale -2 give -2 and -6, which
  // become -6 and -2.
  if (lo > hi) std::swap(lo, hi);
  auto shape = std::make_unique<btHeightfieldTerrainShape>(columns_, rows_, scaled_.data(), lo, hi, 1, false);
  // Bullet's grid has unit spacing: 10 metres over 6 columns need a factor of 2. The y factor
  // stays 1 because the heights are already scaled.
  shape->setLocalScaling(btVector3(size_.x / static_cast<float>(columns_ - 1) * scale.x, 1.0f,
                                   size_.y / static_cast<float>(rows_ - 1) * scale.z));
  return shape;
}

void TerrainCollider::appendWorldTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  if (columns_ < 2) return;
  const Mat4 m = shapeToWorld();
  const int base = static_cast<int>(v.size());
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const float x = size_.x * static_cast<float>(c) / static_cast<float>(columns_ - 1);
      const float z = size_.y * static_cast<float>(r) / static_cast<float>(rows_ - 1);
      v.push_back(Vec3(m * Vec4(x, heights_[static_cast<std::size_t>(r) * columns_ + c], z, 1.0f)));
    }
  // Wound so that cross(b - a, c - a) points up: (x, z) -> (x, z + 1) -> (x + 1, z).
  for (int r = 0; r + 1 < rows_; ++r)
    for (int c = 0; c + 1 < columns_; ++c) {
      // Cells share the row-major vertices. With 3 columns and base 0, the cell at r = 1, c = 0
      // has i = 3 and yields 3, 6, 4 and 4, 6, 7.
      const int i = base + r * columns_ + c;
      idx.insert(idx.end(), {i, i + columns_, i + 1, i + 1, i + columns_, i + columns_ + 1});
    }
}

}  // namespace engine

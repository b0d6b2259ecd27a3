/*
 * Records shapes into one process-wide list, but only while capture is on. The draw calls go
 * through add, which stamps each item with the colour and matrix current at that moment, so set
 * those first. Changing them later leaves recorded items as they were.
 */
#include "engine/core/Gizmos.h"

namespace engine {
namespace {
struct GizmoState {
  Vec4 color{1.0f};
  Mat4 matrix{1.0f};
  bool capture = false;
  std::vector<Gizmos::Item> items;
};
GizmoState& st() {
  static GizmoState s;
  return s;
}
void add(Gizmos::Shape shape, Vec3 a, Vec3 b) {
  auto& s = st();
  if (s.capture) s.items.push_back({shape, s.color, s.matrix, a, b});
}
}  // namespace

void Gizmos::setColor(Vec4 c) { st().color = c; }
Vec4 Gizmos::color() { return st().color; }
void Gizmos::setMatrix(const Mat4& m) { st().matrix = m; }
Mat4 Gizmos::matrix() { return st().matrix; }
// The radius fills all three components of b, the slot that holds the size for cubes.
void Gizmos::drawSphere(Vec3 c, float r) { add(Shape::Sphere, c, Vec3(r)); }
void Gizmos::drawWireSphere(Vec3 c, float r) { add(Shape::WireSphere, c, Vec3(r)); }
void Gizmos::drawLine(Vec3 a, Vec3 b) { add(Shape::Line, a, b); }
void Gizmos::drawCube(Vec3 c, Vec3 size) { add(Shape::Cube, c, size); }
void Gizmos::drawWireCube(Vec3 c, Vec3 size) { add(Shape::WireCube, c, size); }
void Gizmos::debugLine(Vec3 a, Vec3 b, Vec4 c) {
  auto& s = st();
  // Takes its own colour and an identity matrix, so the current drawing state neither affects a
  // debug line nor is changed by it.
  if (s.capture) s.items.push_back({Shape::Line, c, Mat4(1.0f), a, b});
}
void Gizmos::setCapture(bool on) { st().capture = on; }
bool Gizmos::capturing() { return st().capture; }
const std::vector<Gizmos::Item>& Gizmos::items() { return st().items; }
// Resets items, matrix and colour but leaves capture as it was, so recording can go straight on.
void Gizmos::clear() {
  st().items.clear();
  st().matrix = Mat4(1.0f);
  st().color = Vec4(1.0f);
}

}  // namespace engine

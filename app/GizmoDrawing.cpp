/*
 * Recorded shapes become instanced draws of two shared meshes, a unit box and a ball. capture()
 * keeps a copy of what the behaviours draw; queue() then breaks the shapes into boxes and balls,
 * which add() groups by mesh and rounded colour, with one instanced call per group. Materials are
 * kept between frames, while the groups are rebuilt in every queue().
 */
#include "GizmoDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"

using namespace engine;

namespace app {
namespace {
constexpr float kLineWidth = 0.08f;  // metres
constexpr int kRingSegments = 24;
}  // namespace

GizmoDrawing::GizmoDrawing() : box_(Mesh::box(Vec3(1.0f))), ball_(Mesh::sphere(0.5f, 16, 10)) {}
GizmoDrawing::~GizmoDrawing() = default;

void GizmoDrawing::capture() {
  items_.clear();
  if (!Engine::hasCurrent()) return;
  // Recording is on for this pass and then put back as it was; emptying the shared list first
  // keeps earlier shapes out of the copy.
  const bool was = Gizmos::capturing();
  Gizmos::clear();
  Gizmos::setCapture(true);
  Engine::current().forEachObject([](GameObject& o) {
    for (Behaviour* b : o.getComponents<Behaviour>())
      if (b->enabled()) b->onEditorDraw();
  });
  items_ = Gizmos::items();
  Gizmos::clear();
  Gizmos::setCapture(was);
}

void GizmoDrawing::add(const std::shared_ptr<Mesh>& mesh, Vec4 colour, const Mat4& m) {
  // Colours beyond 0..1 draw at full strength, as a screen shows them.
  const Vec4 c = glm::clamp(colour, Vec4(0.0f), Vec4(1.0f));
  // Rounding lets nearly equal colours share a material and a group: 0.5 and 0.501 both give 128.
  const Key key{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
  batches_[{mesh.get(), key}].push_back(m);
  auto& material = materials_[key];
  if (!material) {
    material = std::make_shared<Material>(ShaderKind::Unlit, c);
    material->name = "Gizmo";
    if (c.a < 1.0f) material->blend = BlendMode::Alpha;
    material->doubleSided = true;
  }
}

// A line as a thin box from one end to the other, in world space.
void GizmoDrawing::line(Vec3 from, Vec3 to, Vec4 colour) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  // Written as a negation so that a NaN length is dropped too, not only one too short to divide
  // by.
  if (!(length > 1e-5f)) return;
  // An up vector parallel to the line gives no usable rotation, so a nearly vertical line takes X
  // instead.
  const Vec3 up = std::abs(d.y / length) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  add(box_, colour, trs((from + to) * 0.5f, lookRotation(d / length, up), {kLineWidth, kLineWidth, length}));
}

void GizmoDrawing::queue(SceneRenderer& renderer) {
  batches_.clear();
  for (const Gizmos::Item& it : items_) {
    const Mat4& m = it.matrix;
    auto world = [&](Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); };
    switch (it.shape) {
      case Gizmos::Shape::Cube: add(box_, it.color, m * trs(it.a, kIdentity, it.b)); break;
      // The x of b is a radius and the ball's own is 0.5, so a radius of 3 needs a scale of 6.
      case Gizmos::Shape::Sphere: add(ball_, it.color, m * trs(it.a, kIdentity, Vec3(it.b.x * 2.0f))); break;
      case Gizmos::Shape::Line: line(world(it.a), world(it.b), it.color); break;
      case Gizmos::Shape::WireCube: {
        const Vec3 h = it.b * 0.5f;
        auto corner = [&](int i) { return world(it.a + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)); };
        // Bits 0, 1 and 2 of a corner's index pick its side in x, y and z; stepping only from a
        // clear bit to a set one draws each of the 12 edges once.
        for (int i = 0; i < 8; ++i)
          for (int bit : {1, 2, 4})
            if (!(i & bit)) line(corner(i), corner(i | bit), it.color);
        break;
      }
      case Gizmos::Shape::WireSphere: {
        const float r = it.b.x;
        for (int axis = 0; axis < 3; ++axis)
          for (int k = 0; k < kRingSegments; ++k) {
            auto at = [&](int j) {
              const float t = 6.2831853f * static_cast<float>(j) / kRingSegments;
              Vec3 p(0.0f);
              p[(axis + 1) % 3] = std::cos(t) * r;
              p[(axis + 2) % 3] = std::sin(t) * r;
              return world(it.a + p);
            };
            line(at(k), at(k + 1), it.color);
          }
        break;
      }
    }
  }
  for (auto& [key, matrices] : batches_) {
    const auto& mesh = key.first == box_.get() ? box_ : ball_;
    renderer.queueInstanced(mesh, materials_[key.second], matrices);
  }
}

}  // namespace app

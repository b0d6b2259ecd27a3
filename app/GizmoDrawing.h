#pragma once
// Draws what the engine's gizmos recorded this frame into the scene: every active behaviour is
// asked to draw its outlines, and the shapes are queued with the renderer as flat-coloured copies
// of a box or a ball.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Gizmos.h"

namespace engine {
class Material;
class Mesh;
class SceneRenderer;
}  // namespace engine

namespace app {

class GizmoDrawing {
 public:
  GizmoDrawing();
  ~GizmoDrawing();

  // Asks the live scene's active behaviours to draw, and keeps what they drew.
  void capture();
  // Queues what was captured with `renderer` for the frame about to be drawn.
  void queue(engine::SceneRenderer& renderer);
  const std::vector<engine::Gizmos::Item>& items() const { return items_; }

 private:
  using Key = std::tuple<int, int, int, int>;  // a colour in 1/255 steps
  void add(const std::shared_ptr<engine::Mesh>& mesh, engine::Vec4 colour, const engine::Mat4& m);
  void line(engine::Vec3 from, engine::Vec3 to, engine::Vec4 colour);

  std::vector<engine::Gizmos::Item> items_;
  std::shared_ptr<engine::Mesh> box_, ball_;
  std::map<Key, std::shared_ptr<engine::Material>> materials_;
  std::map<std::pair<const engine::Mesh*, Key>, std::vector<engine::Mat4>> batches_;
};

}  // namespace app

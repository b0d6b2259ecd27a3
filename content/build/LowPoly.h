#pragma once
// Low-poly meshes for scenery and props, made from a seed so that a few variants can be shared by
// many instances. Faces are flat-shaded (their own vertices); every mesh stands on y = 0.
#include <memory>

#include "engine/render/Mesh.h"

namespace content::lowpoly {

// A boulder about 1 m across, lumpy and flattened; world-mapped surfaces suit it. It carries a coarser
// level for far away.
std::shared_ptr<engine::Mesh> rock(unsigned seed);
// A saguaro about `height` m tall with one to three arms; vertex colours shade its ribs. It carries
// coarser levels of fewer ribs for far away.
std::shared_ptr<engine::Mesh> cactus(unsigned seed, float height);
// A flat-topped butte of stacked, tapering tiers, about 1 m across and 1 m tall (scale it).
std::shared_ptr<engine::Mesh> mesa(unsigned seed);
// One flat face (its own vertices), wound to face away from `inside`.
void face(engine::Mesh& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 inside,
          engine::Vec4 colour = engine::Vec4(1.0f));
// Quad a-b-c-d (in order round its edge) as two flat faces.
void quadFace(engine::Mesh& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 inside,
              engine::Vec4 colour = engine::Vec4(1.0f));
// A box from `min` to `max` added to `m` (for props assembled from boards and posts).
void addBox(engine::Mesh& m, engine::Vec3 min, engine::Vec3 max);
// Copies `part` into `m` under the transform, keeping its vertex colours (white where it has none).
void append(engine::Mesh& m, const engine::Mesh& part, const engine::Mat4& transform, engine::Vec4 colour = engine::Vec4(1.0f));

}  // namespace content::lowpoly

#pragma once
// Which of a mesh's levels of detail to draw: the coarsest whose error, projected to the drawn image,
// stays within a few pixels. It depends only on the view and the copy, never on earlier frames, so a
// still picture is always drawn the same way.
#include "engine/core/Math.h"

namespace engine {

class Mesh;

namespace lod {

// Pixels a metre spans `distance` m in front of an eye with projection `proj` drawing an image
// `imageHeight` pixels high (orthographic: the same at any distance).
float pixelsPerMetre(const Mat4& proj, float imageHeight, float distance);
// The level of `mesh` for a copy `scale` times its size whose nearest point is `distance` m away,
// straying by at most `pixels`; 0 (the mesh itself) at or below no distance or when unsure.
int levelFor(const Mesh& mesh, const Mat4& proj, float imageHeight, float distance, float scale, float pixels);
// The level for a copy bounded by the sphere (`center`, `radius`) in world space, judged by its nearest
// point's depth in `view`, and at least as coarse as one that strays `least` m (0: no such floor).
int levelForCopy(const Mesh& mesh, const Mat4& view, const Mat4& proj, float imageHeight, Vec3 center, float radius,
                 float scale, float pixels, float least);

}  // namespace lod
}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Appends the world triangles of every switched-on collider of the current engine's live objects that
// is marked walkable. Triggers are no surface and never count.
void appendWalkableColliders(std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace engine

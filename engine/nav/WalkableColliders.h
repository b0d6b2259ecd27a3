#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Appends the world triangles of every collider on an active object of the current engine that is
// marked walkable.
void appendWalkableColliders(std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace engine

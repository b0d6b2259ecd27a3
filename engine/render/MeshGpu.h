#pragma once
// Uploading meshes and feeding per-instance matrices (renderer internals).
#include <cstddef>

#include "engine/render/Mesh.h"

namespace engine::gpu {

// Uploads the mesh if it changed and binds its vertex array; false when there is nothing to draw.
bool bindMesh(const Mesh& mesh);
// Points the bound vertex array's instance matrix at `buffer`, starting at `byteOffset`.
void setInstanceMatrices(unsigned buffer, std::size_t byteOffset);

}  // namespace engine::gpu

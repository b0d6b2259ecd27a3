#pragma once
// Immediate drawing on the current render system: blits, clears and instanced meshes.
// Without a GL context these do nothing.
#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

namespace Graphics {
// A full-screen pass of `source` into `destination` (null: the screen) through `material`
// (null: a plain copy; Blit/Unlit: tinted by "_Color" with "_MainTex"'s offset and scale;
// Blur: a small Gaussian; Bloom: its bright pass).
void blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material* material = nullptr);
void blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material* material = nullptr);
// Where clear() and blits without a destination draw next (null: the screen).
void setRenderTarget(const std::shared_ptr<RenderTexture>& target);
// Clears the current target's colour (and depth when asked).
void clear(Vec4 color, bool depth = true);
void clearDepth();
// Draws copies of a mesh with the cameras of the next frame.
void drawMeshInstanced(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, std::span<const Mat4> matrices);
}  // namespace Graphics

}  // namespace engine

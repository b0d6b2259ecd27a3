#pragma once
// The 2D layer drawn over the 3D view each frame. Providers (the UI) append quads in screen pixels;
// the renderer collects them after the cameras and draws them in order, alpha-blended.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct OverlayQuad {
  Vec2 min{0, 0}, max{0, 0};  // screen pixels, origin top-left
  // Texture coordinates run up the texture as GL's do: uvMin is the region's lower-left corner,
  // drawn at the quad's bottom-left.
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  Vec4 color{1};
  std::shared_ptr<Texture> texture;  // null = white
  // A slope above 0 draws an outline from a font's outline atlas instead of the texture: coverage
  // clamp((red - outlineFrom) * outlineSlope, 0, 1) in `color` (see FontAtlas::outlineRange).
  float outlineFrom = 0.0f, outlineSlope = 0.0f;
};

namespace Overlay {
// Providers run in ascending order, ties in the order they were added. Returns a token for removal.
int addProvider(std::function<void(std::vector<OverlayQuad>&)> provider, int order = 0);
void removeProvider(int token);
void collect(std::vector<OverlayQuad>& out);
}  // namespace Overlay

}  // namespace engine

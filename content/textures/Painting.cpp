/*
 * Wraps a per-texel function in a square texture, filling a whole buffer of colours before handing
 * it over in one call.
 */
#include "content/textures/Painting.h"

#include <vector>

#include "engine/render/Texture.h"

using namespace engine;

namespace content::textures::painting {

std::shared_ptr<Texture> paint(int size, bool repeat, std::function<Vec4(int, int, float, float)> texel) {
  auto t = Texture::painted(size, size, TextureFormat::RGBA8, true, [size, texel = std::move(texel)](Texture& out) {
    std::vector<Vec4> px(static_cast<std::size_t>(size) * size);
    // Half a texel is added to sample at centres: a size of 4 gives 0.125 to 0.875, so coordinates
    // stay short of 1.
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        px[static_cast<std::size_t>(y) * size + x] =
            texel(x, y, (static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv);
    out.setPixels(px);
  });
  t->filter = FilterMode::Trilinear;
  t->wrap = repeat ? WrapMode::Repeat : WrapMode::Clamp;
  return t;
}

}  // namespace content::textures::painting

#include "content/textures/Shapes.h"

#include <algorithm>

#include "engine/render/Texture.h"

using namespace engine;

namespace content::shapes {

float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float box(Vec2 p, Vec2 c, Vec2 half, float round) {
  const Vec2 d = glm::abs(p - c) - half + Vec2(round);
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - width;
}

float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Outside an edge when on the far side of its outward normal; the sign follows the winding.
  const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
  auto edge = [&](Vec2 e0, Vec2 e1) {
    const Vec2 e = e1 - e0;
    return glm::dot(p - e0, glm::normalize(Vec2(e.y, -e.x))) * winding;
  };
  return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// Painted when first read or uploaded: a run that draws nothing never pays for its icons.
std::shared_ptr<Texture> paint(const std::vector<Layer>& layers, int size) {
  auto tex = Texture::painted(size, size, TextureFormat::RGBA8, false, [layers, size](Texture& out) {
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
        Vec4 color(0.0f);
        for (const Layer& l : layers) {
          const float a = std::clamp(0.5f - l.shape(p) / pixel, 0.0f, 1.0f) * l.color.a;
          if (a <= 0.0f) continue;
          // "Over" in straight alpha.
          const float alpha = a + color.a * (1.0f - a);
          const Vec3 rgb = (Vec3(l.color) * a + Vec3(color) * color.a * (1.0f - a)) / alpha;
          color = Vec4(rgb, alpha);
        }
        out.setPixel(x, y, color);
      }
  });
  tex->wrap = WrapMode::Clamp;
  return tex;
}

}  // namespace content::shapes

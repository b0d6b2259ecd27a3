/*
 * Makes the button and card sprites by painting a white-to-grey rounded rectangle, texel by texel,
 * from the signed distance to its outline. button() and card() choose the radius and the look;
 * rounded() turns the size into texels, registers a painter under a key built from them and loads
 * the texture. Sizes that come to the same texels share one texture.
 */
#include "content/textures/UiStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::uistyle {

namespace {
constexpr float kTexelsPerUnit = 0.6f;  // the canvas is 1920 units wide; screens are rarely wider

// The edges may run downwards: the highlight passes e0 above e1, which turns the ramp round. They
// must differ, or the division is by zero.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A rounded rect of `size` units with corner `radius`, painted where it is first drawn.
Sprite rounded(const char* kind, Vec2 size, float radius, bool raised) {
  const int w = std::clamp(static_cast<int>(std::lround(size.x * kTexelsPerUnit)), 8, 1024);
  const int h = std::clamp(static_cast<int>(std::lround(size.y * kTexelsPerUnit)), 8, 1024);
  char key[64];
  // The key holds only kind and texel size, so a look with another radius or shading needs a kind
  // of its own.
  std::snprintf(key, sizeof key, "ui/%s/%dx%d", kind, w, h);
  if (!Textures::has(key))
    Textures::add(key, [w, h, radius, raised] {
      auto tex = Texture::painted(w, h, TextureFormat::RGBA8, false, [w, h, radius, raised](Texture& t) {
        const float r = std::min(radius * kTexelsPerUnit, 0.5f * static_cast<float>(std::min(w, h)));
        const Vec2 half{0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h)};
        // The inner max keeps the upper limit at 2 or more, since std::clamp needs low <= high.
        const float frame = std::clamp(0.05f * static_cast<float>(std::min(w, h)), 2.0f, std::max(2.0f, r * 0.5f));
        std::vector<Vec4> px(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const Vec2 p = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half;
            const Vec2 q = glm::abs(p) - (half - Vec2(r));
            // Signed distance to the outline in texels, negative inside: a 400 by 100 button is
            // 240 by 60 texels, so its middle gives -30.
            const float d = glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
            const float up = (p.y + half.y) / (2.0f * half.y);  // 0 at the bottom row, 1 at the top
            float light = raised ? 0.78f + 0.22f * up : 0.92f + 0.08f * up;
            if (raised) light += 0.14f * smoothstep(frame * 2.5f, frame, half.y - p.y) * (d < -frame ? 1.0f : 0.0f);
            light = std::min(light, 1.0f) * (1.0f - (raised ? 0.38f : 0.25f) * smoothstep(-frame - 1.0f, -frame, d));
            px[static_cast<std::size_t>(y) * w + x] = {light, light, light, std::clamp(0.5f - d, 0.0f, 1.0f)};
          }
        t.setPixels(px);
      });
      tex->wrap = WrapMode::Clamp;
      return tex;
    });
  return Sprite::create(Textures::load(key));
}
}  // namespace

Sprite button(Vec2 size) { return rounded("button", size, std::min(size.y * 0.22f, 28.0f), true); }
Sprite card(Vec2 size) { return rounded("card", size, 36.0f, false); }

}  // namespace content::uistyle

#include "content/textures/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/textures/Noise.h"
#include "content/textures/Painting.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::textures {

using namespace painting;

std::shared_ptr<Texture> paintSand(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const float broad = noise::fbm(u, v, 3, 4, 11);
    // Wind ripples run across the tile, bent by slow noise; their lee sides are steep and shaded.
    const float phase = kTau * (v * 10.0f + u * 2.0f + noise::fbm(u, v, 2, 3, 12) * 2.2f);
    const float ripple = std::sin(phase + 0.6f * std::sin(phase));
    const float shade = 1.0f + 0.10f * ripple * smoothstep(0.25f, 0.55f, noise::fbm(u, v, 2, 2, 13));
    const Vec3 light{0.93f, 0.80f, 0.58f}, dark{0.80f, 0.64f, 0.43f};
    return opaque(mix(dark, light, broad) * shade * (1.0f + 0.05f * grain(x, y, size, 14)));
  });
}

std::shared_ptr<Texture> paintDirtRoad(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const float mottle = noise::fbm(u, v, 4, 5, 21);
    Vec3 c = mix(Vec3(0.46f, 0.34f, 0.23f), Vec3(0.62f, 0.49f, 0.34f), mottle);
    // The crown and the edges are looser and paler than the packed lanes.
    const float edge = smoothstep(0.12f, 0.0f, std::min(u, 1.0f - u));
    c = mix(c, Vec3(0.70f, 0.58f, 0.42f), 0.45f * edge);
    // Two lanes of tyre tracks, wandering a little along the road, with their tread printed in.
    for (float lane : {0.32f, 0.68f}) {
      const float wander = (noise::value(v * 4.0f, lane * 10.0f, 22, 4) - 0.5f) * 0.04f;
      for (float side : {-0.075f, 0.075f}) {
        const float d = std::abs(u - (lane + side + wander));
        const float inTrack = smoothstep(0.03f, 0.018f, d);
        const float tread = 0.5f + 0.5f * std::sin(kTau * (v * 64.0f + d * 18.0f));
        c = mix(c, c * (0.84f + 0.08f * tread), inTrack);
      }
    }
    // Pebbles: one in some cells of a 32 x 32 grid.
    const float cells = 32.0f;
    const int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const int gx = (cx + i + 32) % 32, gy = (cy + j + 32) % 32;
        if (noise::hash(gx, gy, 23) > 0.2f) continue;
        const Vec2 at{(static_cast<float>(cx + i) + noise::hash(gx, gy, 24)) / cells,
                      (static_cast<float>(cy + j) + noise::hash(gx, gy, 25)) / cells};
        const float r = (0.15f + 0.25f * noise::hash(gx, gy, 26)) / cells;
        const float d = glm::length(Vec2(u, v) - at);
        const float tone = noise::hash(gx, gy, 27) > 0.4f ? 1.2f : 0.8f;
        if (d < r) c = mix(c, c * tone * (1.1f - 0.3f * d / r), 0.6f);
      }
    return opaque(c * (1.0f + 0.06f * grain(x, y, size, 28)));
  });
}

std::shared_ptr<Texture> paintRock(int size) {
  const Vec3 strata[] = {{0.74f, 0.46f, 0.31f}, {0.83f, 0.60f, 0.42f}, {0.64f, 0.39f, 0.27f},
                         {0.88f, 0.70f, 0.52f}, {0.70f, 0.52f, 0.38f}};
  return paint(size, true, [size, strata](int x, int y, float u, float v) {
    // Eleven bands of sediment along u to a tile, of uneven thickness, their edges bent by noise.
    const float bent = v + 0.035f * (noise::fbm(u, v, 2, 3, 31) - 0.5f);
    const float layer = bent * 11.0f + 0.35f * std::sin(kTau * bent * 3.0f);
    const int band = static_cast<int>(std::floor(layer));
    const int wrapped = ((band % 11) + 11) % 11;
    const Vec3 a = strata[static_cast<std::size_t>(noise::hash(wrapped, 0, 32) * 4.99f)];
    const Vec3 b = strata[static_cast<std::size_t>(noise::hash((wrapped + 1) % 11, 0, 32) * 4.99f)];
    Vec3 c = mix(a, b, smoothstep(0.8f, 1.0f, fract(layer)));
    c *= 0.95f + 0.05f * std::sin(kTau * layer * 4.0f);  // fine bedding inside each band
    c *= 0.68f + 0.5f * noise::fbm(u, v, 6, 5, 33);
    // Dark streaks of desert varnish run down the face; joints split each band into blocks and the
    // band edges stand out as ledges.
    const float streak = noise::value(u * 32.0f, v * 2.0f, 34, 32, 2) * noise::fbm(u, v, 2, 2, 36);
    c *= 1.0f - 0.4f * smoothstep(0.3f, 0.55f, streak);
    const float joint = toLine(u * 4.0f + noise::hash(wrapped, 1, 37) + 0.02f * std::sin(kTau * v * 9.0f), 1.0f);
    c *= 1.0f - 0.45f * smoothstep(0.012f, 0.0f, joint);
    c *= 1.0f - 0.25f * smoothstep(0.07f, 0.0f, toLine(layer, 1.0f));
    return opaque(c * (1.0f + 0.05f * grain(x, y, size, 35)));
  });
}

std::shared_ptr<Texture> paintMud(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const float n = noise::fbm(u, v, 4, 5, 41);
    Vec3 c = mix(Vec3(0.20f, 0.14f, 0.09f), Vec3(0.36f, 0.26f, 0.17f), n);
    // Ruts churned along the track and standing water in the low spots, greyed by the sky.
    const float ruts = 0.5f + 0.5f * std::sin(kTau * (u * 6.0f + noise::fbm(u, v, 2, 3, 42) * 1.5f));
    c *= 0.85f + 0.2f * ruts;
    const float wet = smoothstep(0.60f, 0.64f, noise::fbm(u, v, 3, 4, 43));
    c = mix(c, Vec3(0.15f, 0.13f, 0.12f), 0.8f * wet);
    return opaque(c * (1.0f + 0.04f * grain(x, y, size, 44)));
  });
}

std::shared_ptr<Texture> paintWood(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Eight planks to a tile, each its own shade, with grain running along them.
    const float across = v * 8.0f;
    const int plank = static_cast<int>(across) % 8;
    const float shade = 0.8f + 0.35f * noise::hash(plank, 0, 51);
    const float wave = noise::fbm(u, v, 4, 3, 52 + static_cast<std::uint32_t>(plank));
    const float grainLine = std::pow(0.5f + 0.5f * std::sin(kTau * (across * 9.0f + wave * 1.3f)), 3.0f);
    Vec3 c = mix(Vec3(0.60f, 0.43f, 0.26f), Vec3(0.40f, 0.26f, 0.15f), grainLine) * shade;
    c = mix(c, Vec3(0.55f, 0.52f, 0.48f), 0.25f * noise::fbm(u, v, 4, 3, 53));  // sun-bleached
    c *= 1.0f - 0.6f * smoothstep(0.05f, 0.0f, toLine(across, 1.0f));           // the gaps between planks
    for (float nail : {0.06f, 0.56f}) {
      const float d = glm::length(Vec2((fract(u * 2.0f) - nail) * 2.0f, (fract(across) - 0.5f) / 4.0f));
      if (d < 0.012f) c = Vec3(0.25f, 0.24f, 0.23f);
    }
    return opaque(c * (1.0f + 0.04f * grain(x, y, size, 54)));
  });
}

std::shared_ptr<Texture> paintMetal(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const float brushed = noise::value(u * 2.0f, v * 128.0f, 61, 2, 128);
    Vec3 c = Vec3(0.56f, 0.58f, 0.61f) * (0.9f + 0.15f * brushed);
    // Diamond plate: raised lenses on an 8 x 8 grid, turned alternately, lit from the top left.
    const float gu = u * 8.0f, gv = v * 8.0f;
    const bool turn = (static_cast<int>(gu) + static_cast<int>(gv)) % 2 == 0;
    Vec2 p{fract(gu) - 0.5f, fract(gv) - 0.5f};
    if (turn) p = {p.y, -p.x};
    const Vec2 q{(p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f};
    const float lens = 1.0f - glm::length(Vec2(q.x / 0.36f, q.y / 0.09f));
    if (lens > 0.0f) c *= 1.05f + 1.2f * (p.y - p.x) * smoothstep(0.0f, 0.25f, lens);
    const float rust = smoothstep(0.70f, 0.78f, noise::fbm(u, v, 4, 4, 62));
    c = mix(c, Vec3(0.45f, 0.26f, 0.14f), 0.4f * rust);
    return opaque(c * (1.0f + 0.03f * grain(x, y, size, 63)));
  });
}

std::shared_ptr<Texture> paintDetail(int size) {
  return paint(size, true, [](int, int, float u, float v) {
    const float n = noise::fbm(u, v, 3, 5, 71, 0.55f);
    const float g = std::clamp(0.5f + (n - 0.5f) * 1.6f, 0.0f, 1.0f);
    return Vec4(g, g, g, 1.0f);
  });
}

std::shared_ptr<Texture> paintPuff(int size) {
  return paint(size, false, [](int, int, float u, float v) {
    const Vec2 d{u - 0.5f, v - 0.5f};
    const float r = glm::length(d) * 2.0f;
    const float lumps = noise::fbm(u, v, 3, 3, 81);
    const float a = smoothstep(1.0f, 0.15f, r + (lumps - 0.5f) * 0.5f);
    const float lit = 0.85f + 0.15f * (d.y + 0.5f);  // brighter towards the top
    return Vec4(lit, lit, lit, a);
  });
}

// A rounded-box falloff rather than a disc, so that stretched under a truck it keeps the truck's
// footprint with soft edges.
std::shared_ptr<Texture> paintContactShadow(int size) {
  return paint(size, false, [](int, int, float u, float v) {
    const Vec2 d = glm::abs(Vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    const float r = glm::length(glm::max(d - Vec2(0.45f), Vec2(0.0f))) / 0.55f;
    const float a = smoothstep(1.0f, 0.0f, r);
    return Vec4(0.0f, 0.0f, 0.0f, a * a);
  });
}

std::shared_ptr<Texture> paintCoin(int size) {
  return paint(size, false, [size](int, int, float u, float v) {
    const Vec2 d{u - 0.5f, v - 0.5f};
    const float r = glm::length(d) * 2.0f;  // 1 at the coin's edge
    const float px = 2.0f / static_cast<float>(size);
    const float alpha = smoothstep(1.0f, 1.0f - px, r);
    const Vec3 base{1.0f, 0.76f, 0.18f}, light{1.0f, 0.93f, 0.58f}, dark{0.72f, 0.46f, 0.08f};
    // Light from the top left: a raised rim and star catch it on that side, the sunk ring on the other.
    const float toLight = glm::dot(glm::normalize(d + Vec2(1e-5f)), glm::normalize(Vec2(-1.0f, 1.0f)));
    Vec3 c = mix(base, light, 0.25f * (1.0f - r));
    if (r > 0.80f) c = mix(base, toLight > 0 ? light : dark, std::abs(toLight) * 0.8f);
    else if (r > 0.72f) c = mix(base, toLight > 0 ? dark : light, std::abs(toLight) * 0.6f);
    // A five-pointed star: straight edges from each point (radius R) to the notches (radius ri),
    // in polar form over the angle folded onto one half-point.
    const float angle = std::atan2(d.x, d.y);
    const float half = kTau / 10.0f;
    const float theta = std::abs(fract(angle / kTau * 5.0f + 0.5f) - 0.5f) * 2.0f * half;
    const float R = 0.6f, ri = 0.26f;
    const float edge = R * ri * std::sin(half) / (ri * std::sin(half - theta) + R * std::sin(theta));
    if (r < edge) c = edge - r < 0.05f ? dark : mix(light, base, 0.3f + 0.3f * (toLight > 0 ? 0.0f : 1.0f) * r / edge);
    return Vec4(c, alpha);
  });
}

std::shared_ptr<Texture> paintHazard(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const bool yellow = fract((u + v) * 2.0f) < 0.5f;
    const Vec3 c = yellow ? Vec3(0.95f, 0.76f, 0.10f) : Vec3(0.08f, 0.08f, 0.08f);
    return opaque(c * (0.92f + 0.1f * noise::fbm(u, v, 4, 3, 91)) * (1.0f + 0.03f * grain(x, y, size, 92)));
  });
}

std::shared_ptr<Texture> paintChecker(int size) {
  return paint(size, true, [](int, int, float u, float v) {
    const bool white = (static_cast<int>(u * 4.0f) + static_cast<int>(v * 4.0f)) % 2 == 0;
    return white ? Vec4(0.92f, 0.92f, 0.92f, 1.0f) : Vec4(0.06f, 0.06f, 0.07f, 1.0f);
  });
}

std::shared_ptr<Texture> paintChevron(int size) {
  return paint(size, false, [](int, int, float u, float v) {
    // Three arrowheads pointing along +u on a red board with a white rim.
    const float rim = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    if (rim < 0.05f) return Vec4(0.95f, 0.95f, 0.95f, 1.0f);
    const float arrow = fract(u * 3.0f - std::abs(v - 0.5f) * 1.2f);
    const bool white = arrow > 0.35f && arrow < 0.7f && v > 0.15f && v < 0.85f;
    return white ? Vec4(0.95f, 0.95f, 0.95f, 1.0f) : Vec4(0.78f, 0.10f, 0.08f, 1.0f);
  });
}

void registerTextures() {
  Textures::add(kSand, [] { return paintSand(256); });
  Textures::add(kDirtRoad, [] { return paintDirtRoad(256); });
  Textures::add(kRock, [] { return paintRock(256); });
  Textures::add(kMud, [] { return paintMud(256); });
  Textures::add(kWood, [] { return paintWood(256); });
  Textures::add(kMetal, [] { return paintMetal(128); });
  Textures::add(kDetail, [] { return paintDetail(128); });
  Textures::add(kPuff, [] { return paintPuff(64); });
  Textures::add(kContactShadow, [] { return paintContactShadow(64); });
  Textures::add(kCoin, [] { return paintCoin(128); });
  Textures::add(kHazard, [] { return paintHazard(64); });
  Textures::add(kChecker, [] { return paintChecker(64); });
  Textures::add(kChevron, [] { return paintChevron(128); });
}

}  // namespace content::textures

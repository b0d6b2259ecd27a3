#include "content/textures/ThemeTextures.h"

#include "content/textures/Painting.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::textures {

using namespace painting;

namespace {

// The look of a driven road: its packed lanes, looser edges, two pairs of ruts and loose stones.
struct RoadStyle {
  Vec3 dark, light;   // the packed surface, mottled between the two
  Vec3 edge;          // the loose edges
  Vec3 rut;           // what the ruts are pressed towards
  float rutDepth;     // 0..1 of the way there
  Vec3 stone;         // loose stones, lighter or darker by turns
  float stones;       // share of grid cells with a stone
  std::uint32_t seed;
};

Vec4 roadTexel(const RoadStyle& r, int x, int y, float u, float v, int size) {
  const float mottle = noise::fbm(u, v, 4, 5, r.seed);
  Vec3 c = mix(r.dark, r.light, mottle);
  c = mix(c, r.edge, 0.5f * smoothstep(0.13f, 0.0f, std::min(u, 1.0f - u)));
  for (float lane : {0.32f, 0.68f}) {
    const float wander = (noise::value(v * 4.0f, lane * 10.0f, r.seed + 1, 4) - 0.5f) * 0.05f;
    for (float side : {-0.075f, 0.075f}) {
      const float d = std::abs(u - (lane + side + wander));
      c = mix(c, r.rut, r.rutDepth * smoothstep(0.035f, 0.015f, d));
    }
  }
  const float cells = 32.0f;
  const int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = (cx + i + 32) % 32, gy = (cy + j + 32) % 32;
      if (noise::hash(gx, gy, r.seed + 2) > r.stones) continue;
      const Vec2 at{(static_cast<float>(cx + i) + noise::hash(gx, gy, r.seed + 3)) / cells,
                    (static_cast<float>(cy + j) + noise::hash(gx, gy, r.seed + 4)) / cells};
      const float radius = (0.12f + 0.22f * noise::hash(gx, gy, r.seed + 5)) / cells;
      const float d = glm::length(Vec2(u, v) - at);
      const float tone = noise::hash(gx, gy, r.seed + 6) > 0.5f ? 1.15f : 0.75f;
      if (d < radius) c = mix(c, r.stone * tone * (1.1f - 0.3f * d / radius), 0.7f);
    }
  return opaque(c * (1.0f + 0.06f * grain(x, y, size, r.seed + 7)));
}

// Wind ripples across a loose surface, bent by slow noise, shading their lee sides.
float ripples(float u, float v, std::uint32_t seed, float strength) {
  const float phase = kTau * (v * 8.0f + u * 2.0f + noise::fbm(u, v, 2, 3, seed) * 2.0f);
  return 1.0f + strength * std::sin(phase + 0.6f * std::sin(phase)) * smoothstep(0.2f, 0.6f, noise::fbm(u, v, 2, 2, seed + 1));
}

// Grass between two shades with patches of `dry`, fine blades leaning one way, clover and flowers.
std::shared_ptr<Texture> paintMeadow(int size, Vec3 dark, Vec3 light, Vec3 dry, std::uint32_t seed) {
  return paint(size, true, [=](int x, int y, float u, float v) {
    Vec3 c = mix(dark, light, noise::fbm(u, v, 3, 4, seed));
    c = mix(c, dry, 0.5f * smoothstep(0.62f, 0.75f, noise::fbm(u, v, 5, 3, seed + 1)));
    c *= 0.8f + 0.35f * noise::value(u * 96.0f, v * 24.0f, seed + 2, 96, 24);
    // Clover and the odd flower, one in some cells of a 24 x 24 grid.
    const float cells = 24.0f;
    const int gx = static_cast<int>(u * cells), gy = static_cast<int>(v * cells);
    if (noise::hash(gx, gy, seed + 3) < 0.12f) {
      const Vec2 at{(static_cast<float>(gx) + 0.5f) / cells, (static_cast<float>(gy) + 0.5f) / cells};
      if (glm::length(Vec2(u, v) - at) < 0.12f / cells)
        c = noise::hash(gx, gy, seed + 4) < 0.5f ? Vec3(0.95f, 0.92f, 0.75f) : Vec3(0.92f, 0.80f, 0.20f);
    }
    return opaque(c * (1.0f + 0.05f * grain(x, y, size, seed + 5)));
  });
}

}  // namespace

std::shared_ptr<Texture> paintGrass(int size) {
  return paintMeadow(size, {0.20f, 0.36f, 0.12f}, {0.38f, 0.55f, 0.20f}, {0.55f, 0.56f, 0.26f}, 101);
}

std::shared_ptr<Texture> paintAutumnGrass(int size) {
  return paintMeadow(size, {0.42f, 0.30f, 0.12f}, {0.66f, 0.52f, 0.22f}, {0.45f, 0.46f, 0.18f}, 141);
}

std::shared_ptr<Texture> paintGravelRoad(int size) {
  const RoadStyle r{{0.27f, 0.26f, 0.24f}, {0.42f, 0.40f, 0.37f}, {0.48f, 0.45f, 0.39f}, {0.20f, 0.19f, 0.18f},
                    0.55f, {0.55f, 0.53f, 0.50f}, 0.45f, 110};
  return paint(size, true, [size, r](int x, int y, float u, float v) { return roadTexel(r, x, y, u, v, size); });
}

std::shared_ptr<Texture> paintLogs(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Five logs to a tile, stacked up v: each rounded, its own shade, its bark running along u.
    const float across = v * 5.0f;
    const int log = static_cast<int>(across) % 5;
    const float t = fract(across);
    const float round = std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f)));
    const float bark = noise::value(u * 48.0f, across * 6.0f, 121 + static_cast<std::uint32_t>(log), 48, 30);
    Vec3 c = mix(Vec3(0.26f, 0.17f, 0.10f), Vec3(0.48f, 0.34f, 0.20f), 0.4f * bark + 0.6f * noise::fbm(u, v, 4, 3, 122));
    c *= (0.75f + 0.3f * noise::hash(log, 0, 123)) * (0.45f + 0.6f * round);
    // Moss along the tops of the lower logs.
    c = mix(c, Vec3(0.24f, 0.36f, 0.14f), 0.5f * smoothstep(0.78f, 0.95f, t) * noise::fbm(u, v, 6, 3, 124));
    return opaque(c * (1.0f + 0.05f * grain(x, y, size, 125)));
  });
}

std::shared_ptr<Texture> paintSnow(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    const float broad = noise::fbm(u, v, 3, 4, 131);
    Vec3 c = mix(Vec3(0.74f, 0.80f, 0.90f), Vec3(0.96f, 0.97f, 0.99f), broad) * ripples(u, v, 132, 0.05f);
    // Sparkle: the odd texel of ice catching the sun.
    if (noise::hash(x & (size - 1), y & (size - 1), 133) > 0.992f) c = Vec3(1.0f);
    return opaque(c * (1.0f + 0.02f * grain(x, y, size, 134)));
  });
}

std::shared_ptr<Texture> paintSnowRoad(int size) {
  const RoadStyle r{{0.72f, 0.76f, 0.84f}, {0.90f, 0.92f, 0.96f}, {0.97f, 0.98f, 1.0f}, {0.55f, 0.62f, 0.72f},
                    0.6f, {0.45f, 0.44f, 0.44f}, 0.08f, 140};
  return paint(size, true, [size, r](int x, int y, float u, float v) { return roadTexel(r, x, y, u, v, size); });
}

std::shared_ptr<Texture> paintIce(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Three courses of blocks up a tile, two blocks to a course, every other course set half over.
    const float row = v * 3.0f;
    const int course = static_cast<int>(row) % 3;
    const float along = u * 2.0f + (course % 2 ? 0.5f : 0.0f);
    const int block = static_cast<int>(along) % 2 + course * 2;
    Vec3 c = mix(Vec3(0.42f, 0.62f, 0.80f), Vec3(0.78f, 0.90f, 0.97f), noise::fbm(u, v, 3, 4, 151 + static_cast<std::uint32_t>(block)));
    c *= 0.9f + 0.18f * noise::hash(block, 0, 152);
    // Frozen-in cracks: thin bright lines where slow noise crosses its middle.
    const float crack = std::abs(noise::fbm(u, v, 3, 3, 153) - 0.5f);
    c = mix(c, Vec3(0.90f, 0.96f, 1.0f), 0.35f * smoothstep(0.008f, 0.0f, crack));
    const float joint = std::min(toLine(row, 1.0f), toLine(along, 1.0f) * 1.5f);
    c *= 1.0f - 0.45f * smoothstep(0.03f, 0.0f, joint);
    return opaque(c * (1.0f + 0.03f * grain(x, y, size, 154)));
  });
}

std::shared_ptr<Texture> paintAsh(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    Vec3 c = mix(Vec3(0.17f, 0.16f, 0.16f), Vec3(0.38f, 0.35f, 0.33f), noise::fbm(u, v, 3, 4, 161));
    c *= ripples(u, v, 162, 0.12f);
    c = mix(c, Vec3(0.45f, 0.30f, 0.20f), 0.25f * smoothstep(0.6f, 0.8f, noise::fbm(u, v, 4, 3, 163)));  // rusty cinders
    return opaque(c * (1.0f + 0.07f * grain(x, y, size, 164)));
  });
}

std::shared_ptr<Texture> paintLavaRock(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    Vec3 c = mix(Vec3(0.07f, 0.06f, 0.06f), Vec3(0.24f, 0.21f, 0.20f), noise::fbm(u, v, 5, 4, 171));
    // Cracks in the crust where two noise fields cross their middles, glowing hotter where they are wide.
    const float a = std::abs(noise::fbm(u, v, 3, 4, 172) - 0.5f), b = std::abs(noise::fbm(u, v, 5, 3, 173) - 0.5f);
    const float crack = std::min(a, b * 1.4f);
    const float heat = smoothstep(0.03f, 0.0f, crack) * (0.6f + 0.4f * noise::fbm(u, v, 2, 2, 174));
    c = mix(c, Vec3(1.0f, 0.42f, 0.08f), heat);
    c = mix(c, Vec3(1.0f, 0.85f, 0.35f), smoothstep(0.008f, 0.0f, crack) * 0.6f);
    return opaque(c * (1.0f + 0.06f * grain(x, y, size, 175)));
  });
}

std::shared_ptr<Texture> paintCinderRoad(int size) {
  const RoadStyle r{{0.15f, 0.14f, 0.14f}, {0.30f, 0.27f, 0.26f}, {0.36f, 0.30f, 0.27f}, {0.09f, 0.08f, 0.08f},
                    0.6f, {0.50f, 0.22f, 0.12f}, 0.35f, 180};
  return paint(size, true, [size, r](int x, int y, float u, float v) { return roadTexel(r, x, y, u, v, size); });
}

std::shared_ptr<Texture> paintBasalt(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Six columns across a tile, each with its own shade and a bevel lit from one side; cross
    // fractures break them at uneven heights.
    const float across = u * 6.0f;
    const int column = static_cast<int>(across) % 6;
    const float t = fract(across);
    Vec3 c = Vec3(0.20f, 0.19f, 0.20f) * (0.7f + 0.6f * noise::hash(column, 0, 191));
    c *= 0.8f + 0.35f * noise::fbm(u, v, 4, 4, 192);
    c *= 0.85f + 0.3f * (t < 0.15f ? t / 0.15f : t > 0.85f ? 0.6f : 1.0f);
    c *= 1.0f - 0.6f * smoothstep(0.04f, 0.0f, std::min(t, 1.0f - t));
    const float fracture = toLine(v * 3.0f + noise::hash(column, 1, 193), 1.0f);
    c *= 1.0f - 0.5f * smoothstep(0.02f, 0.0f, fracture);
    return opaque(c * (1.0f + 0.05f * grain(x, y, size, 194)));
  });
}

std::shared_ptr<Texture> paintConcrete(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Two by two slabs, each cast a shade apart, with sawn joints, stains and black tyre arcs.
    const int slab = static_cast<int>(u * 2.0f) + 2 * static_cast<int>(v * 2.0f);
    Vec3 c = Vec3(0.58f, 0.57f, 0.55f) * (0.92f + 0.12f * noise::hash(slab, 0, 201));
    c *= 0.85f + 0.25f * noise::fbm(u, v, 6, 5, 202);
    c = mix(c, Vec3(0.40f, 0.38f, 0.35f), 0.35f * smoothstep(0.62f, 0.8f, noise::fbm(u, v, 3, 3, 203)));
    c *= 1.0f - 0.5f * smoothstep(0.008f, 0.0f, std::min(toLine(u, 0.5f), toLine(v, 0.5f)));
    const float arc = std::abs(std::sin(kTau * (u + 0.25f * std::sin(kTau * v))) - 0.3f);
    c = mix(c, Vec3(0.12f, 0.12f, 0.12f), 0.45f * smoothstep(0.05f, 0.0f, arc) * noise::fbm(u, v, 2, 2, 204));
    return opaque(c * (1.0f + 0.04f * grain(x, y, size, 205)));
  });
}

std::shared_ptr<Texture> paintBarrier(int size) {
  return paint(size, true, [size](int x, int y, float u, float v) {
    // Two blocks along a tile, red then white, with a dark seam between them and scuffs low down.
    const bool red = fract(u * 2.0f) < 0.5f;
    Vec3 c = red ? Vec3(0.78f, 0.12f, 0.10f) : Vec3(0.92f, 0.92f, 0.90f);
    c *= 0.9f + 0.12f * noise::fbm(u, v, 4, 3, 211);
    c *= 1.0f - 0.6f * smoothstep(0.01f, 0.0f, toLine(u, 0.5f));
    c = mix(c, Vec3(0.2f, 0.2f, 0.2f), 0.5f * smoothstep(0.35f, 0.0f, v) * smoothstep(0.55f, 0.75f, noise::fbm(u, v, 6, 3, 212)));
    return opaque(c * (1.0f + 0.03f * grain(x, y, size, 213)));
  });
}

void registerThemeTextures() {
  Textures::add(kGrass, [] { return paintGrass(256); });
  Textures::add(kAutumnGrass, [] { return paintAutumnGrass(256); });
  Textures::add(kGravelRoad, [] { return paintGravelRoad(256); });
  Textures::add(kLogs, [] { return paintLogs(256); });
  Textures::add(kSnow, [] { return paintSnow(256); });
  Textures::add(kSnowRoad, [] { return paintSnowRoad(256); });
  Textures::add(kIce, [] { return paintIce(256); });
  Textures::add(kAsh, [] { return paintAsh(256); });
  Textures::add(kLavaRock, [] { return paintLavaRock(256); });
  Textures::add(kCinderRoad, [] { return paintCinderRoad(256); });
  Textures::add(kBasalt, [] { return paintBasalt(256); });
  Textures::add(kConcrete, [] { return paintConcrete(256); });
  Textures::add(kBarrier, [] { return paintBarrier(128); });
}

}  // namespace content::textures

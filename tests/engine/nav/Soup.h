#pragma once
// Triangle soups for navigation tests and benchmarks.
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace nav_test {

using engine::Vec3;

struct Soup {
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  void triangle(Vec3 a, Vec3 b, Vec3 c) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  // Corners in order around the quad.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  void floor(float x0, float z0, float x1, float z1, float y = 0.0f) {
    quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
  }
  // A closed box: its sides are walls, its top an island too high to climb onto.
  void box(Vec3 lo, Vec3 hi) {
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                       {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    quad(c[4], c[7], c[6], c[5]);  // top
    quad(c[0], c[1], c[2], c[3]);  // bottom
    quad(c[0], c[4], c[5], c[1]);
    quad(c[1], c[5], c[6], c[2]);
    quad(c[2], c[6], c[7], c[3]);
    quad(c[3], c[7], c[4], c[0]);
  }
};

// A 40 m square of ground around the origin.
inline Soup openGround() {
  Soup s;
  s.floor(-20, -20, 20, 20);
  return s;
}

// The same ground split by a 3 m high wall along z = 0 from x = -20 to x = 10; the way round is the
// 10 m gap at x > 10.
inline Soup groundWithWall() {
  Soup s = openGround();
  s.box({-20, 0, -0.5f}, {10, 3, 0.5f});
  return s;
}

// The centre line of `track` at distance t along z.
inline Vec3 trackCentre(float t) { return {60.0f * std::sin(t / 70.0f), 2.0f * std::sin(t / 35.0f), t}; }

// A winding track about `length` metres long and `width` wide, with gentle hills, low side walls and
// a ramp every 100 m, as the level builder makes them.
inline Soup track(float length = 600.0f, float width = 20.0f) {
  Soup s;
  const float step = 2.0f;
  const int n = static_cast<int>(length / step);
  for (int i = 0; i < n; ++i) {
    const float t0 = static_cast<float>(i) * step, t1 = t0 + step;
    const Vec3 a = trackCentre(t0), b = trackCentre(t1);
    const Vec3 dir = glm::normalize(b - a);
    const Vec3 side = glm::normalize(Vec3(dir.z, 0.0f, -dir.x)) * (width * 0.5f);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    s.quad(a - side, b - side, b + side, a + side);
    s.quad(a - side, a - side + up, b - side + up, b - side);
    s.quad(a + side, b + side, b + side + up, a + side + up);
    if (i % 50 == 25) {
      const Vec3 r = side * 0.3f;
      s.quad(a - r, b - r + up * 0.8f, b + r + up * 0.8f, a + r);
    }
  }
  return s;
}

// Rolling ground of sizeX by sizeZ metres sampled every `spacing` metres, as a terrain collider gives.
inline Soup terrain(float sizeX, float sizeZ, float spacing = 2.0f) {
  Soup s;
  const int nx = static_cast<int>(sizeX / spacing), nz = static_cast<int>(sizeZ / spacing);
  auto height = [](float x, float z) { return 3.0f * std::sin(x / 40.0f) * std::cos(z / 55.0f); };
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const float x = static_cast<float>(i) * spacing, z = static_cast<float>(j) * spacing;
      s.vertices.push_back({x, height(x, z), z});
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i, b = a + nx + 1;
      s.indices.insert(s.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  return s;
}

}  // namespace nav_test

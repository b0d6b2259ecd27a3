/*
 * Hashes lattice points to fixed pseudo-random numbers, blends the four around a position, and
 * sums finer, weaker layers of that blend. Nothing is stored, so equal arguments give equal
 * results in any order of calls.
 */
#include "content/textures/Noise.h"

#include <cmath>

namespace content::noise {

namespace {
int wrap(int i, int period) {
  if (period <= 0) return i;
  // The remainder keeps the sign of `i`: with a period of 4, -1 gives -1, which becomes 3.
  const int m = i % period;
  return m < 0 ? m + period : m;
}
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the result can reach 1 but not pass it.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float value(float x, float y, std::uint32_t seed, int periodX, int periodY) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  // Wrapping after the +1 closes the seam: with a period of 4, cell 3 blends towards point 0.
  const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX), y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
  const float a = hash(x0, y0, seed), b = hash(x1, y0, seed), c = hash(x0, y1, seed), d = hash(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float u, float v, int cells, int octaves, std::uint32_t seed, float gain) {
  float sum = 0.0f, amp = 1.0f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    // The period grows with the frequency, 3, 6, 12 for three cells, so each octave still tiles.
    const int n = cells << o;
    sum += amp * value(u * static_cast<float>(n), v * static_cast<float>(n), seed + static_cast<std::uint32_t>(o) * 101u, n, n);
    norm += amp;
    amp *= gain;
  }
  return norm > 0.0f ? sum / norm : 0.0f;
}

float field(float x, float z, float scale, int octaves, std::uint32_t seed, float gain) {
  // At a scale of 4, 10 m lies 2.5 cells along, then 5 in the next octave.
  float sum = 0.0f, amp = 1.0f, norm = 0.0f, f = scale > 0.0f ? 1.0f / scale : 1.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * value(x * f, z * f, seed + static_cast<std::uint32_t>(o) * 101u);
    norm += amp;
    amp *= gain;
    f *= 2.0f;
  }
  return norm > 0.0f ? sum / norm : 0.0f;
}

}  // namespace content::noise

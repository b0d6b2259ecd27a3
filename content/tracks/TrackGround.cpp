/*
 * Builds the land around a track as a height function and as meshes drawn from it. The constructor
 * bakes a coarse grid of distances to the centre line, and distanceToRoad() interpolates in it.
 * heightAt() turns that distance into a factor that fades the noise of dunes() in away from the
 * road. tiles() samples heightAt() once per grid vertex and cuts the result into separate meshes.
 * After construction nothing changes the object, so its const methods can be called in any order.
 */
#include "content/tracks/TrackGround.h"

#include <algorithm>
#include <cmath>

#include "content/textures/Noise.h"

using namespace engine;

namespace content {

namespace {
constexpr float kReach = 64.0f;  // distances beyond this count as far from the road
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

TrackGround::TrackGround(const TrackPath& path, float roadWidth, const Relief& relief, Vec2 min, Vec2 max,
                         unsigned seed)
    : roadHalf_(roadWidth * 0.5f), relief_(relief), min_(min), max_(max), seed_(seed) {
  // Counts grid points, not cells: 100 m at 4 m spacing gives 26. At least two are needed, because
  // interpolation reads a neighbour on each axis.
  fieldW_ = std::max(2, static_cast<int>(std::ceil((max.x - min.x) / fieldCell_)) + 1);
  fieldH_ = std::max(2, static_cast<int>(std::ceil((max.y - min.y) / fieldCell_)) + 1);
  // Starting from the cap leaves points that no sample reaches at kReach once the roots are taken.
  distance_.assign(static_cast<std::size_t>(fieldW_) * fieldH_, kReach * kReach);
  // Each centre-line sample marks the cells within reach of it (squared until the end).
  const int r = static_cast<int>(std::ceil(kReach / fieldCell_));
  for (const Vec2& p : path.samples()) {
    const int cx = static_cast<int>(std::round((p.x - min.x) / fieldCell_));
    const int cz = static_cast<int>(std::round((p.y - min.y) / fieldCell_));
    for (int j = std::max(0, cz - r); j <= std::min(fieldH_ - 1, cz + r); ++j)
      for (int i = std::max(0, cx - r); i <= std::min(fieldW_ - 1, cx + r); ++i) {
        const Vec2 at = min + Vec2(static_cast<float>(i), static_cast<float>(j)) * fieldCell_ - p;
        float& d = distance_[static_cast<std::size_t>(j) * fieldW_ + i];
        // The square window has corners farther off than kReach; the minimum keeps the cap there.
        d = std::min(d, glm::dot(at, at));
      }
  }
  for (float& d : distance_) d = std::sqrt(d);
}

float TrackGround::distanceToRoad(float x, float z) const {
  const float fx = std::clamp((x - min_.x) / fieldCell_, 0.0f, static_cast<float>(fieldW_ - 1));
  const float fz = std::clamp((z - min_.y) / fieldCell_, 0.0f, static_cast<float>(fieldH_ - 1));
  // Stopping one short of the last point keeps i + 1 and j + 1 inside the grid; on the far edge tx
  // or tz becomes 1 instead.
  const int i = std::min(static_cast<int>(fx), fieldW_ - 2), j = std::min(static_cast<int>(fz), fieldH_ - 2);
  const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
  auto at = [&](int a, int b) { return distance_[static_cast<std::size_t>(b) * fieldW_ + a]; };
  const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
  const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
  return top + (bottom - top) * tz;
}

float TrackGround::dunes(float x, float z) const {
  // Broad swells, and crests that run across the wind with their sharp sides to the lee.
  const float swell = noise::field(x, z, relief_.scale, 3, seed_);
  // Swell up to 0.28 gives bare flats, and 0.64 gives 0.5^1.5, about 0.35. The max also keeps pow
  // from a negative base, which would yield NaN.
  const float body = std::pow(std::max(swell - 0.28f, 0.0f) / 0.72f, 1.5f);
  // The noise shifts the sine's phase, so the crests meander instead of running as straight
  // parallel lines.
  const float wave = std::sin((x * 0.8f + z * 0.35f) / (relief_.scale * 0.25f) +
                              6.0f * noise::value(x / (relief_.scale * 1.5f), z / (relief_.scale * 1.5f), seed_ + 7));
  return body + 0.12f * (wave + 1.0f) * (0.4f + body);
}

float TrackGround::heightAt(float x, float z) const {
  if (relief_.height <= 0.0f) return 0.0f;
  const float beyond = distanceToRoad(x, z) - roadHalf_;
  // With the default relief, 28 m beyond the road's edge gives 0.5 and 48 m gives 1. Full height
  // needs flat + rise + roadHalf_ to stay within kReach, where distances stop growing.
  const float rise = smoothstep(relief_.flat, relief_.flat + relief_.rise, beyond);
  return rise > 0.0f ? std::max(0.0f, relief_.height * rise * dunes(x, z)) : 0.0f;
}

std::vector<std::shared_ptr<Mesh>> TrackGround::tiles(float tile, float cell) const {
  // Heights once on one grid over the whole land, shared by the tiles' edges so they meet exactly.
  const int w = std::max(1, static_cast<int>(std::ceil((max_.x - min_.x) / cell)));
  const int h = std::max(1, static_cast<int>(std::ceil((max_.y - min_.y) / cell)));
  std::vector<float> heights(static_cast<std::size_t>(w + 1) * (h + 1));
  for (int j = 0; j <= h; ++j)
    for (int i = 0; i <= w; ++i)
      heights[static_cast<std::size_t>(j) * (w + 1) + i] =
          heightAt(min_.x + static_cast<float>(i) * cell, min_.y + static_cast<float>(j) * cell);
  auto height = [&](int i, int j) {
    return heights[static_cast<std::size_t>(std::clamp(j, 0, h)) * (w + 1) + std::clamp(i, 0, w)];
  };
  // Tiles hold whole cells: 30 m at 4 m cells becomes 8 cells, or 32 m. The minimum of 1 keeps the
  // loops below advancing.
  const int per = std::max(1, static_cast<int>(std::round(tile / cell)));
  std::vector<std::shared_ptr<Mesh>> out;
  for (int tj = 0; tj < h; tj += per)
    for (int ti = 0; ti < w; ti += per) {
      auto m = std::make_shared<Mesh>();
      const int nx = std::min(per, w - ti), nz = std::min(per, h - tj);
      for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
          const int gi = ti + i, gj = tj + j;
          const float y = height(gi, gj);
          m->positions.push_back({min_.x + static_cast<float>(gi) * cell, y, min_.y + static_cast<float>(gj) * cell});
          // Slopes come from the shared grid, not the tile's own vertices, so normals match across
          // tile borders and the lighting shows no seam.
          const float sx = (height(gi + 1, gj) - height(gi - 1, gj)) / (2.0f * cell);
          const float sz = (height(gi, gj + 1) - height(gi, gj - 1)) / (2.0f * cell);
          m->normals.push_back(glm::normalize(Vec3(-sx, 1.0f, -sz)));
          // Troughs a shade darker than the crests, so the swells read even under a high sun.
          const float shade = 0.9f + 0.1f * std::min(1.0f, y / std::max(relief_.height * 0.6f, 0.5f));
          m->colors.push_back({shade, shade, shade, 1.0f});
        }
      const auto row = static_cast<std::uint32_t>(nx + 1);
      for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(nz); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(nx); ++i) {
          const std::uint32_t a = j * row + i;
          // Clockwise seen from above, as the engine's front faces are.
          m->indices.insert(m->indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
      out.push_back(std::move(m));
    }
  return out;
}

}  // namespace content

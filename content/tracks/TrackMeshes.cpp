#include "content/tracks/TrackMeshes.h"

#include <algorithm>
#include <cmath>

#include "content/textures/Noise.h"

using namespace engine;

namespace content::trackmesh {

namespace {
std::uint32_t vertex(Mesh& m, Vec3 p, Vec2 uv = Vec2(0.0f), Vec4 colour = Vec4(1.0f)) {
  m.positions.push_back(p);
  m.uvs.push_back(uv);
  m.colors.push_back(colour);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds quad a-b-c-d (in order round its edge) facing `outward`.
void quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
  addFacing(m, a, b, c, outward);
  addFacing(m, a, c, d, outward);
}

// Closes the sub-mesh that began at index `start`.
void endSubMesh(Mesh& m, std::size_t& start) {
  m.subMeshes.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(m.indices.size() - start)});
  start = m.indices.size();
}

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void addFacing(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

Surface roadSurface(const TrackPath& path, float width) {
  Surface out;
  const float half = width * 0.5f;
  const auto& d = path.distances();
  for (std::size_t i = 0; i < d.size(); ++i) {
    out.vertices.push_back(path.point(d[i], -half));
    out.vertices.push_back(path.point(d[i], half));
    if (i == 0) continue;
    const int cb = static_cast<int>((i - 1) * 2), cn = cb + 2;
    out.indices.insert(out.indices.end(), {cb, cn, cb + 1, cb + 1, cn, cn + 1});
  }
  return out;
}

RoadSampler::RoadSampler(const TrackPath& path, float width) : path_(path), half_(width * 0.5f) {
  for (float s : path.distances()) {
    left_.push_back(path.point(s, -half_));
    right_.push_back(path.point(s, half_));
  }
}

Vec3 RoadSampler::at(float s, float lateral) const {
  const auto& d = path_.distances();
  if (d.size() < 2 || half_ <= 0.0f) return path_.point(s, lateral);
  s = std::clamp(s, d.front(), d.back());
  const auto it = std::upper_bound(d.begin(), d.end(), s);
  const std::size_t i = std::min<std::size_t>(it == d.begin() ? 0 : static_cast<std::size_t>(it - d.begin()) - 1, d.size() - 2);
  const float t = d[i + 1] > d[i] ? (s - d[i]) / (d[i + 1] - d[i]) : 0.0f;
  const float u = std::clamp((lateral + half_) / (2.0f * half_), 0.0f, 1.0f);
  // The quad's two triangles as roadSurface() makes them: split from the next left to the previous right.
  const Vec3 a = left_[i], b = right_[i], n = left_[i + 1], e = right_[i + 1];
  if (t + u <= 1.0f) return a + (n - a) * t + (b - a) * u;
  return e + (b - e) * (1.0f - t) + (n - e) * (1.0f - u);
}

std::shared_ptr<Mesh> road(const TrackPath& path, float width) {
  auto m = std::make_shared<Mesh>();
  const float half = width * 0.5f;
  const auto& d = path.distances();
  const Vec3 up{0, 1, 0};
  // The driving surface: the collider's own points.
  for (std::size_t i = 0; i < d.size(); ++i) {
    vertex(*m, path.point(d[i], -half), {0.0f, d[i] / 8.0f});
    vertex(*m, path.point(d[i], half), {1.0f, d[i] / 8.0f});
    if (i == 0) continue;
    const auto b = static_cast<std::uint32_t>((i - 1) * 2), n = b + 2;
    addFacing(*m, b, n, b + 1, up);  // split as the collider is
    addFacing(*m, b + 1, n, n + 1, up);
  }
  std::size_t start = 0;
  endSubMesh(*m, start);
  // The shoulders: on along the road's plane under the walls, then down to below the ground.
  for (float side : {-1.0f, 1.0f}) {
    const auto first = static_cast<std::uint32_t>(m->positions.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      const Vec3 edge = path.point(d[i], side * half), under = path.point(d[i], side * (half + kUnderWalls));
      const float drop = under.y + kGroundBelow;
      const Vec3 foot = Vec3(under.x, -kGroundBelow, under.z) + path.right(d[i]) * (side * drop * kShoulderRun);
      vertex(*m, edge);
      vertex(*m, under);
      vertex(*m, foot);
      if (i == 0) continue;
      const std::uint32_t b = first + static_cast<std::uint32_t>((i - 1) * 3), n = b + 3;
      const Vec3 out = path.right(d[i]) * side;
      quad(*m, b, n, n + 1, b + 1, up);
      quad(*m, b + 1, n + 1, n + 2, b + 2, up + out);
    }
  }
  endSubMesh(*m, start);
  m->recalculateNormals();
  return m;
}

std::shared_ptr<Mesh> startFade(const TrackPath& path, float width, float length, unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const float half = width * 0.5f, reach = half + kUnderWalls * 0.5f;  // on under the walls, not out past them
  const Vec3 back = -path.forward(0.0f);
  constexpr int kRows = 14, kColumns = 16;
  constexpr float kTaper = 1.2f;  // metres over which the raised road comes down to the ground
  for (int r = 0; r <= kRows; ++r) {
    // Rows closer together near the line, where the taper bends.
    const float t = static_cast<float>(r) / kRows, behind = length * t * t;
    for (int c = 0; c <= kColumns; ++c) {
      const float lat = -reach + 2.0f * reach * static_cast<float>(c) / kColumns;
      const Vec3 edge = path.point(0.0f, lat);
      const float down = smoothstep(0.0f, kTaper, behind);
      Vec3 p = edge + back * behind;
      p.y = edge.y + (0.03f - edge.y) * down;  // just over the flat ground the land keeps by the road
      const float rag = noise::value(behind * 0.6f, lat * 0.45f, seed);
      const float alpha = 1.0f - smoothstep(kTaper, length * (0.55f + 0.45f * rag), behind);
      vertex(*m, p, {(lat + half) / width, -behind / 8.0f}, {1, 1, 1, alpha});
    }
    if (r == 0) continue;
    const auto b = static_cast<std::uint32_t>((r - 1) * (kColumns + 1)), n = b + kColumns + 1;
    for (std::uint32_t c = 0; c < kColumns; ++c) quad(*m, b + c, n + c, n + c + 1, b + c + 1, Vec3(0, 1, 0));
  }
  m->recalculateNormals();
  return m;
}

std::shared_ptr<Mesh> wall(const TrackPath& path, float offset, float side, float height, float behind) {
  // The profile across the wall from its foot on the road's side, over the cap, to its outer foot:
  // (out from the road, up from the road's edge).
  const Vec2 profile[] = {{-0.55f, -0.35f},          {-0.45f, height - 0.2f}, {-0.30f, height},
                          {0.30f, height},            {0.45f, height - 0.2f},  {0.55f, -0.35f}};
  constexpr int kPoints = 6;
  auto m = std::make_shared<Mesh>();
  std::vector<float> d;
  if (behind > 0.0f) d.push_back(-behind);
  d.insert(d.end(), path.distances().begin(), path.distances().end());
  // Where the wall's centre stands at a distance along the road, and which way is out from it; every
  // face of the profile and the end caps share them, so each is worked out once.
  struct Section {
    Vec3 centre, right;
  };
  auto section = [&](float s) {
    // Behind the start the wall runs straight on, level with the start line.
    return Section{path.point(s, side * offset) + path.forward(0.0f) * std::min(s, 0.0f), path.right(s)};
  };
  auto at = [&](const Section& c, Vec2 p) { return c.centre + c.right * (side * p.x) + Vec3(0, p.y, 0); };
  std::vector<Section> sections;
  sections.reserve(d.size());
  for (float s : d) sections.push_back(section(s));
  // Each face of the profile gets its own vertices, so the edges between faces stay crisp; the last
  // one closes it underneath.
  for (int f = 0; f < kPoints; ++f) {
    const Vec2 a = profile[f], b = profile[(f + 1) % kPoints];
    const Vec2 n2{-(b.y - a.y), b.x - a.x};  // outward in the profile's plane
    const auto first = static_cast<std::uint32_t>(m->positions.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      const bool cap = std::abs(n2.y) > std::abs(n2.x);
      const float va = cap ? a.x * 0.25f : (a.y + 0.35f) * 0.25f, vb = cap ? b.x * 0.25f : (b.y + 0.35f) * 0.25f;
      vertex(*m, at(sections[i], a), {d[i] * 0.25f, va});
      vertex(*m, at(sections[i], b), {d[i] * 0.25f, vb});
      if (i == 0) continue;
      const std::uint32_t p = first + static_cast<std::uint32_t>((i - 1) * 2), q = p + 2;
      const Vec3 out = sections[i].right * (side * n2.x) + Vec3(0, n2.y, 0);
      quad(*m, p, q, q + 1, p + 1, out);
    }
  }
  // Both ends closed, as a fan over the profile.
  for (float s : {d.front(), path.length()}) {
    const Vec3 out = path.forward(s) * (s > 0.0f ? 1.0f : -1.0f);
    const auto first = static_cast<std::uint32_t>(m->positions.size());
    const Section c = section(s);
    for (const Vec2& p : profile) vertex(*m, at(c, p), {p.x * 0.25f, (p.y + 0.35f) * 0.25f});
    for (std::uint32_t k = 1; k + 1 < kPoints; ++k) addFacing(*m, first, first + k, first + k + 1, out);
  }
  m->recalculateNormals();
  return m;
}

std::shared_ptr<Mesh> patch(const TrackPath& path, float from, float to, float lateral, float width, float roadHalf,
                            unsigned seed) {
  auto m = std::make_shared<Mesh>();
  from = std::clamp(from, 0.0f, path.length());
  to = std::clamp(to, from, path.length());
  const float inner = std::max(roadHalf - 0.2f, 0.0f);
  const float left = std::max(lateral - width * 0.5f, -inner), right = std::min(lateral + width * 0.5f, inner);
  if (to - from < 0.5f || right - left < 0.5f) return m;
  std::vector<float> rows{from};
  for (float s : path.distances())
    if (s > from + 0.5f && s < to - 0.5f) rows.push_back(s);
  rows.push_back(to);
  constexpr int kColumns = 10;
  const RoadSampler surface(path, roadHalf * 2.0f);
  const float fadeSide = std::min(1.5f, (right - left) * 0.3f), fadeEnd = std::min(3.0f, (to - from) * 0.3f);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      const float lat = left + (right - left) * static_cast<float>(c) / kColumns;
      const float s = rows[r];
      // Ragged edges: how far in the fade reaches wanders with noise along and across.
      const float rag = noise::value(s * 0.35f, lat * 0.35f, seed);
      const float edgeSide = std::min(lat - left, right - lat), edgeEnd = std::min(s - from, to - s);
      const float alpha = smoothstep(0.0f, fadeSide * (0.5f + rag), edgeSide) * smoothstep(0.0f, fadeEnd * (0.5f + rag), edgeEnd);
      vertex(*m, surface.at(s, lat) + Vec3(0, 0.02f, 0), Vec2(0.0f), {1, 1, 1, alpha});
    }
    if (r == 0) continue;
    const auto b = static_cast<std::uint32_t>((r - 1) * (kColumns + 1)), n = b + kColumns + 1;
    for (std::uint32_t c = 0; c < kColumns; ++c) quad(*m, b + c, n + c, n + c + 1, b + c + 1, Vec3(0, 1, 0));
  }
  m->recalculateNormals();
  return m;
}

std::shared_ptr<Mesh> ramp(float w, float len, float h) {
  auto m = std::make_shared<Mesh>();
  const float slope = std::sqrt(len * len + h * h);
  const float lip = std::min(0.7f, slope * 0.2f) / slope;  // the striped share of the slope
  const Vec3 deckUp = glm::normalize(Vec3(0, len, -h));
  auto onSlope = [&](float x, float t) { return Vec3(x, h * t, len * t); };
  std::size_t start = 0;
  // The deck, planks across it (u across, v up the slope, 4 m a tile).
  {
    const auto a = vertex(*m, onSlope(-w, 0), {-w * 0.25f, 0});
    const auto b = vertex(*m, onSlope(w, 0), {w * 0.25f, 0});
    const auto c = vertex(*m, onSlope(w, 1 - lip), {w * 0.25f, slope * (1 - lip) * 0.25f});
    const auto e = vertex(*m, onSlope(-w, 1 - lip), {-w * 0.25f, slope * (1 - lip) * 0.25f});
    quad(*m, a, b, c, e, deckUp);
  }
  endSubMesh(*m, start);
  // The frame: both sides and the back face.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * w;
    const auto a = vertex(*m, {x, 0, 0}, {0, 0}), b = vertex(*m, {x, 0, len}, {len * 0.5f, 0}),
               c = vertex(*m, {x, h, len}, {len * 0.5f, h * 0.5f});
    addFacing(*m, a, b, c, Vec3(side, 0, 0));
  }
  {
    const auto a = vertex(*m, {-w, 0, len}, {-w * 0.5f, 0}), b = vertex(*m, {w, 0, len}, {w * 0.5f, 0}),
               c = vertex(*m, {w, h, len}, {w * 0.5f, h * 0.5f}), e = vertex(*m, {-w, h, len}, {-w * 0.5f, h * 0.5f});
    quad(*m, a, b, c, e, Vec3(0, 0, 1));
  }
  endSubMesh(*m, start);
  // The lip, striped so the edge of the jump reads from afar.
  {
    const float v0 = slope * (1 - lip);
    const auto a = vertex(*m, onSlope(-w, 1 - lip), {-w / 1.4f, 0});
    const auto b = vertex(*m, onSlope(w, 1 - lip), {w / 1.4f, 0});
    const auto c = vertex(*m, onSlope(w, 1), {w / 1.4f, (slope - v0) / 1.4f});
    const auto e = vertex(*m, onSlope(-w, 1), {-w / 1.4f, (slope - v0) / 1.4f});
    quad(*m, a, b, c, e, deckUp);
  }
  endSubMesh(*m, start);
  m->recalculateNormals();
  return m;
}

}  // namespace content::trackmesh

#pragma once
// Pictures drawn in code from shapes given as signed distances over a square that spans -1..1 on both
// axes (y up): negative inside, positive outside, in those units.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace content::shapes {

using engine::Vec2;
using engine::Vec4;
using Shape = std::function<float(Vec2)>;

float circle(Vec2 p, Vec2 centre, float radius);
float box(Vec2 p, Vec2 centre, Vec2 half, float round = 0.0f);
float segment(Vec2 p, Vec2 a, Vec2 b, float width);
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }
inline float meet(float a, float b) { return std::max(a, b); }

struct Layer {
  Shape shape;
  Vec4 color;
};

// Each layer laid over those before it, antialiased, on a clear ground.
std::shared_ptr<engine::Texture> paint(const std::vector<Layer>& layers, int size = 128);

}  // namespace content::shapes

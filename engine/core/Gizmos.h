#pragma once
// Editor-only drawing aids. They are recorded while capture is on (tests, debug drawing) and have no
// effect on play.
#include <vector>

#include "engine/core/Math.h"

namespace engine::Gizmos {

enum class Shape { Sphere, WireSphere, Line, Cube, WireCube };

struct Item {
  Shape shape;
  Vec4 color;
  Mat4 matrix;
  Vec3 a;  // centre or line start
  Vec3 b;  // size (cube), radius in x (sphere), line end
};

void setColor(Vec4 c);
Vec4 color();
void setMatrix(const Mat4& m);
Mat4 matrix();
void drawSphere(Vec3 centre, float radius);
void drawWireSphere(Vec3 centre, float radius);
void drawLine(Vec3 from, Vec3 to);
void drawCube(Vec3 centre, Vec3 size);
void drawWireCube(Vec3 centre, Vec3 size);
// Debug lines drawn in play (world space, no matrix).
void debugLine(Vec3 from, Vec3 to, Vec4 color);

void setCapture(bool on);
bool capturing();
const std::vector<Item>& items();
void clear();

}  // namespace engine::Gizmos

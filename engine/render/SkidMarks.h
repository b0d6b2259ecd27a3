#pragma once
// Tyre marks on the ground: strips of quads laid along wheel contact points, oldest reused first.
#include <vector>

#include "engine/render/DynamicRenderer.h"

namespace engine {

class SkidMarks : public DynamicRenderer {
 public:
  SkidMarks();

  float markWidth = 0.35f;
  float groundOffset = 0.02f;  // lifts marks off the surface so they don't flicker into it
  float minDistance = 0.1f;     // points closer than this to the last one are skipped
  int maxSegments = 2048;

  // Adds a contact point. `lastIndex` is what the previous call for this wheel returned (-1 starts a
  // new mark). Returns the index to pass next time, or -1 when nothing was added.
  int addSkidMark(Vec3 position, Vec3 normal, float intensity, int lastIndex);
  void clear();
  int segmentCount() const;

  const Mesh* drawMesh(std::span<const Vec3> eyes) override;

 private:
  struct Point {
    Vec3 position, normal, side;
    float intensity;
    int previous;  // point index, -1 for the start of a strip
    unsigned generation;
  };
  std::vector<Point> points_;
  std::vector<unsigned> generations_;
  int next_ = 0;
  unsigned generation_ = 0;
  bool changed_ = true;
  float builtWidth_ = 0.0f;
  Mesh mesh_;
};

}  // namespace engine

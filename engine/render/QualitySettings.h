#pragma once
// Graphics quality levels: 0 "Low", 1 "Medium", 2 "High". Each level down is visibly cheaper.
#include <string>
#include <vector>

#include "engine/render/Light.h"

namespace engine {

struct QualityLevel {
  std::string name;
  LightShadows shadows;  // the most a light may cast
  int shadowMapSize;
  float renderScale;  // of the screen's size
  int particleBudget;  // live particles per system
  bool surfaceDetail;  // detail textures and highlights on lit surfaces
  float drawDistance;  // of renderers' own cull distances
  float lodPixels;  // how far, in pixels of the drawn image, a mesh's coarser level may stray from it
  // The software rasteriser's per-pixel work made cheaper: no blend between mip levels, the reduced
  // frame stretched by copying texels, and the sky's colour for the fog worked out once a vertex.
  bool leanShading;
  bool puffTexture;  // dust and spray puffs drawn with their lumpy texture; without, as plain soft discs
};

namespace QualitySettings {
int getQualityLevel();
// Out-of-range levels are logged and ignored.
void setQualityLevel(int level);
std::vector<std::string> names();
const QualityLevel& current();
const QualityLevel& level(int index);
int levelCount();
}  // namespace QualitySettings

}  // namespace engine

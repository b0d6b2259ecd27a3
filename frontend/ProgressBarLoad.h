#pragma once
// The progress-bar scene load: start the engine's load with activation held back, move the shown
// value towards the load's progress at a fixed rate, and let the scene in once the bar is full.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

struct ProgressBar {
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> image;
  float* currentValue = nullptr;  // owned by the routine's host
  float* targetValue = nullptr;
  float speed = 0.25f;  // largest change of the shown value per second of game time
};

// A scene by name, or by build index when the name is empty.
struct SceneTarget {
  std::string name;
  int buildIndex = -1;
};

// "12 %": the shown value as a whole percentage, halves to the even neighbour.
std::string percentText(float shown);
// The shown value is full when it is 1 within single-precision rounding.
bool barIsFull(float shown);
engine::Routine progressBarLoad(ProgressBar bar, SceneTarget target);

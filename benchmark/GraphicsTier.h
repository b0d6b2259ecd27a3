#pragma once
// A graphics tier: the open range of benchmark scores (lower is a faster device) that stands for one
// engine quality level.
struct GraphicsTier {
  float minRange = 0.0f;  // exclusive
  float maxRange = 0.0f;  // exclusive
  int QualityLevel = 0;   // 0 low, 1 medium, 2 high

  bool holds(float score) const { return minRange < score && maxRange > score; }
};

#pragma once
// A separable box blur with running sums: each pass reads two pixels per output pixel (plus the
// window at the start of each row or column), whatever the radius. Edges repeat the edge pixel, and
// the divisor is always the whole window, so only red, green and blue are blurred and alpha is 1.
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

class LinearBlur {
 public:
  // `image` blurred `iterations` times (a horizontal then a vertical pass each), as a new texture
  // the caller owns; the input itself with 0 iterations. A negative radius counts as 0.
  std::shared_ptr<engine::Texture> Blur(const std::shared_ptr<engine::Texture>& image, int radius, int iterations);

 private:
  std::shared_ptr<engine::Texture> OneDimensialBlur(const std::shared_ptr<engine::Texture>& image, int radius,
                                                    bool horizontal);
  engine::Vec4 GetPixelWithXCheck(int x, int y) const;
  engine::Vec4 GetPixelWithYCheck(int x, int y) const;
  void ResetSum();
  void AddPixel(engine::Vec4 pixel);
  void SubstPixel(engine::Vec4 pixel);
  engine::Vec4 CalcPixelFromSum() const;

  float _rSum = 0.0f, _gSum = 0.0f, _bSum = 0.0f;
  const engine::Texture* _sourceImage = nullptr;
  int _sourceWidth = 0, _sourceHeight = 0;
  int _windowSize = 1;
};

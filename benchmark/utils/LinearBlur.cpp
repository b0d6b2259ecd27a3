/*
 * Blurs an image on the processor by sliding a window along each row, then along each column of
 * that result. Blur stores the window size and dimensions that the helpers read, so it must set
 * them before a pass; each pass points _sourceImage at its own input and writes a fresh texture.
 */
#include "benchmark/utils/LinearBlur.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace engine;

std::shared_ptr<Texture> LinearBlur::Blur(const std::shared_ptr<Texture>& image, int radius, int iterations) {
  if (!image) return nullptr;
  if (radius < 0) {
    Log::warning("LinearBlur: a negative radius counts as 0");
    radius = 0;
  }
  // The pixel itself plus radius neighbours on either side: radius 5 gives 11.
  _windowSize = 2 * radius + 1;
  _sourceWidth = image->width();
  _sourceHeight = image->height();
  std::shared_ptr<Texture> out = image;
  for (int i = 0; i < iterations; ++i) out = OneDimensialBlur(OneDimensialBlur(out, radius, true), radius, false);
  return out;
}

std::shared_ptr<Texture> LinearBlur::OneDimensialBlur(const std::shared_ptr<Texture>& image, int radius, bool horizontal) {
  // A raw pointer is enough here, as the caller's shared_ptr keeps the texture alive for the pass.
  _sourceImage = image.get();
  auto out = std::make_shared<Texture>(image->width(), image->height(), image->format(), false);
  // Along the pass: `along` runs the window, `across` picks the row (horizontal) or column.
  const int length = horizontal ? _sourceWidth : _sourceHeight;
  const int lines = horizontal ? _sourceHeight : _sourceWidth;
  auto read = [&](int along, int across) {
    return horizontal ? GetPixelWithXCheck(along, across) : GetPixelWithYCheck(across, along);
  };
  for (int across = 0; across < lines; ++across) {
    // Each line starts from zero, so rounding error in the running sums doesn't carry into the
    // next.
    ResetSum();
    for (int along = 0; along < length; ++along) {
      if (along == 0) {
        for (int k = -radius; k <= radius; ++k) AddPixel(read(k, across));
      } else {
        // One step drops the pixel that left and adds the one that entered: with radius 2 at along
        // 3, position 0 goes and 5 comes.
        SubstPixel(read(along - radius - 1, across));
        AddPixel(read(along + radius, across));
      }
      if (horizontal)
        out->setPixel(along, across, CalcPixelFromSum());
      else
        out->setPixel(across, along, CalcPixelFromSum());
    }
  }
  out->apply();
  return out;
}

Vec4 LinearBlur::GetPixelWithXCheck(int x, int y) const {
  return _sourceImage->getPixel(std::clamp(x, 0, _sourceWidth - 1), y);
}

Vec4 LinearBlur::GetPixelWithYCheck(int x, int y) const {
  return _sourceImage->getPixel(x, std::clamp(y, 0, _sourceHeight - 1));
}

void LinearBlur::ResetSum() { _rSum = _gSum = _bSum = 0.0f; }

void LinearBlur::AddPixel(Vec4 p) {
  _rSum += p.r;
  _gSum += p.g;
  _bSum += p.b;
}

void LinearBlur::SubstPixel(Vec4 p) {
  _rSum -= p.r;
  _gSum -= p.g;
  _bSum -= p.b;
}

Vec4 LinearBlur::CalcPixelFromSum() const {
  const float w = static_cast<float>(_windowSize);
  return {_rSum / w, _gSum / w, _bSum / w, 1.0f};
}

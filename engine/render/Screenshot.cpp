/*
 * Reads the last frame back from the current render system, turns it top row first and writes it
 * as a PNG; an empty image is how readPixels() tells save() that there is no frame.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

std::uint32_t ScreenImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Widened before multiplying so a large image can't overflow int. In an image 4 pixels wide, (1,
  // 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

namespace Screenshot {

ScreenImage readPixels() {
  ScreenImage img;
  RenderSystem* rs = RenderSystem::current();
  if (!rs || !rs->screen()) return img;
  std::vector<std::uint8_t> bottomUp = rs->readPixels();
  img.width = rs->screen()->width();
  img.height = rs->screen()->height();
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  // A buffer that doesn't match the screen's size would send the row copies out of bounds.
  if (bottomUp.size() != row * img.height) return ScreenImage{};
  img.rgba.resize(bottomUp.size());
  // Row 0 takes the last source row: with height 3, rows 0, 1, 2 come from 2, 1, 0.
  for (int y = 0; y < img.height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<long>(row * (img.height - 1 - y)), row,
                img.rgba.begin() + static_cast<long>(row * y));
  return img;
}

bool save(const std::filesystem::path& path) {
  const ScreenImage img = readPixels();
  if (img.rgba.empty()) {
    Log::error("Screenshot: no rendered frame to save to " + path.string());
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
    Log::error("Screenshot: could not write " + path.string());
    return false;
  }
  Log::info("Screenshot: saved " + path.string());
  return true;
}

}  // namespace Screenshot
}  // namespace engine

#pragma once
// The last rendered frame, read back from the current render system.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct ScreenImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
  // Out-of-range reads answer zeros.
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA, origin top-left
};

namespace Screenshot {
// Writes a PNG; false (logged) without a rendered frame or when the file can't be written.
bool save(const std::filesystem::path& path);
// Empty without a context.
ScreenImage readPixels();
}  // namespace Screenshot

}  // namespace engine

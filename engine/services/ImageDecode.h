#pragma once
// Downloaded image bytes to RGBA8 pixels, within bounds: the bytes are refused past a size, and
// the picture past a width and height before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ImageLimits {
  std::size_t maxBytes = 16u << 20;
  int maxWidth = 4096;
  int maxHeight = 4096;
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the bottom, as textures hold them
  std::string error;               // empty on success
  bool ok() const { return error.empty(); }
};

// PNG or JPEG; anything else is refused unread. Never throws, touches no global state.
DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace engine

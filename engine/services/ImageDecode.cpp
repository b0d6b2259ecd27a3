#include "engine/services/ImageDecode.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <stb_image.h>

namespace engine {

DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  DecodedImage out;
  if (bytes.empty()) {
    out.error = "no bytes";
    return out;
  }
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    out.error = fmt::format("{} bytes is more than {}", bytes.size(), limits.maxBytes);
    return out;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header first, so a huge picture is refused before its pixels are allocated.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    out.error = "not an image";
    return out;
  }
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
    out.error = fmt::format("{} x {} pixels is outside 1 x 1 to {} x {}", w, h, limits.maxWidth, limits.maxHeight);
    return out;
  }
  const std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4),
                                                     stbi_image_free);
  if (!px || w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
    out.error = "not a readable image";
    return out;
  }
  // stb gives rows from the top; flipped here rather than through stb's global switch.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(h - 1 - y), px.get() + row * static_cast<std::size_t>(y), row);
  out.width = w;
  out.height = h;
  return out;
}

}  // namespace engine

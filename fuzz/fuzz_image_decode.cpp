// Downloaded image bytes, whatever they are: decoding never crashes, keeps to its bounds, and
// answers either pixels of the size it says or an error with none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/services/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = 1024;  // small enough for many runs a second
  limits.maxBytes = 1u << 20;
  const engine::DecodedImage d = engine::decodeImage({data, size}, limits);
  if (d.ok()) {
    if (d.width < 1 || d.height < 1 || d.width > limits.maxWidth || d.height > limits.maxHeight) std::abort();
    if (d.rgba.size() != static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 4) std::abort();
  } else if (!d.rgba.empty() || d.error.empty()) {
    std::abort();
  }
  return 0;
}

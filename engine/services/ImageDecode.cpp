#include "engine/services/ImageDecode.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <stb_image.h>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;
constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t be32(Bytes b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Every chunk lies within the bytes. The system's stb sizes its buffer from a chunk's stated
// length before it reads it, so a short file claiming a huge chunk would ask for gigabytes.
bool pngChunksFit(Bytes b) {
  std::size_t at = sizeof kPng;
  while (at + 12 <= b.size()) {
    const std::uint64_t length = be32(b, at);
    if (length > b.size() - at - 12) return false;
    if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
    at += 12 + static_cast<std::size_t>(length);
  }
  return true;  // a cut file: stb refuses it itself
}

// Each Huffman table holds at most 256 codes. The system's stb (before 2.28) does not check this
// and writes past its tables when a file says more. Tables may also come between the scans of a
// progressive file, so the whole file is walked.
bool huffmanTablesFit(Bytes b, std::size_t at, std::size_t end) {
  while (at < end) {
    if (at + 17 > end) return false;
    std::size_t codes = 0;
    for (std::size_t i = 1; i <= 16; ++i) codes += b[at + i];
    if (codes > 256 || at + 17 + codes > end) return false;
    at += 17 + codes;
  }
  return true;
}

bool jpegTablesFit(Bytes b) {
  std::size_t at = 2;
  while (at + 2 <= b.size()) {
    if (b[at] != 0xff) return false;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xd9) return true;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // markers without a length
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) return true;  // a cut file: stb refuses it itself
    const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
    if (length < 2 || at + 2 + length > b.size()) return false;
    if (marker == 0xc4 && !huffmanTablesFit(b, at + 4, at + 2 + length)) return false;
    at += 2 + length;
    if (marker != 0xda) continue;
    // Past a scan's header lies its coded data, up to the next marker (0xff 0x00 and restarts are data).
    while (at + 1 < b.size() && !(b[at] == 0xff && b[at + 1] != 0x00 && !(b[at + 1] >= 0xd0 && b[at + 1] <= 0xd7)))
      ++at;
  }
  return true;
}

// Only the formats house adverts come in, and only files whose layout the decoder can take. stb's
// other decoders (PIC, PSD, GIF, ...) have had the most memory-safety faults; downloaded bytes
// never reach them.
const char* refusal(Bytes b) {
  if (b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0)
    return pngChunksFit(b) ? nullptr : "a PNG chunk runs past the end of the file";
  if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
    return jpegTablesFit(b) ? nullptr : "a JPEG table is larger than the format allows";
  return "not an image (PNG or JPEG)";
}

}  // namespace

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
  if (const char* why = refusal(bytes)) {
    out.error = why;
    return out;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header first, so a huge picture is refused before its pixels are allocated.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    out.error = "not a readable image";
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

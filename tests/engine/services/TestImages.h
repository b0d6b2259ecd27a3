#pragma once
// Small PNG files made in the test: a picture whose bottom-left pixel is `corner` and the rest `fill`.
#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

inline std::string pngBytes(int width, int height, std::uint32_t fill = 0xff336699, std::uint32_t corner = 0xff0000ff) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  px[static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width)] = corner;  // rows from the top
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
      &out, width, height, 4, px.data(), width * 4);
  return out;
}

// A small JPEG file of one colour.
inline std::string jpegBytes(int width, int height) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0x80);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
      &out, width, height, 3, px.data(), 90);
  return out;
}

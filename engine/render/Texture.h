#pragma once
// A 2D texture with a CPU copy that stays readable after upload.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat { RGBA8, RGB8, R8, Alpha8, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

int bytesPerPixel(TextureFormat format);

class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }

  // Colours are 0..1; byte formats round, one-channel formats keep red (R8) or alpha (Alpha8).
  // Out-of-range coordinates are logged and ignored (getPixel answers transparent black).
  void setPixel(int x, int y, Vec4 color);
  Vec4 getPixel(int x, int y) const;
  // Row-major from the bottom row; a wrong count is logged and ignored.
  void setPixels(std::span<const Vec4> colors);
  std::vector<Vec4> getPixels() const;
  // Raw bytes in the texture's format.
  const std::vector<std::uint8_t>& pixels() const {
    ensurePainted();
    return data_;
  }
  void setRawPixels(std::span<const std::uint8_t> bytes);

  // Uploads the CPU copy when a GL context exists; otherwise the upload waits for first use.
  void apply();
  bool needsUpload() const { return dirty_; }

  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Repeat;

  // A texture whose pixels `painter` fills the first time they are read, changed or uploaded, so that
  // scenes built where nothing is drawn never pay for painting it.
  static std::shared_ptr<Texture> painted(int width, int height, TextureFormat format, bool mipmaps,
                                          std::function<void(Texture&)> painter);
  // Decodes PNG/JPEG/... with stb_image into RGBA8; null (logged) when the bytes are no image.
  static std::shared_ptr<Texture> fromImage(std::span<const std::uint8_t> bytes);
  // A shared 1x1 white texture.
  static std::shared_ptr<Texture> white();

  // The GL name, uploading first if needed; 0 without a context.
  unsigned glName();

 private:
  bool inRange(int x, int y) const;
  void release();
  void ensurePainted() const;

  int width_;
  int height_;
  TextureFormat format_;
  bool mipmaps_;
  std::vector<std::uint8_t> data_;
  bool dirty_ = true;
  unsigned name_ = 0;
  std::uint32_t context_ = 0;
  std::function<void(Texture&)> painter_;
};

}  // namespace engine

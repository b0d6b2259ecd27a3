/*
 * Keeps a texture's pixels in a packed byte array and mirrors them to a GL texture on demand.
 * Reads and writes go through ensurePainted, which allocates the bytes and runs a deferred painter
 * on first use. Writes only set dirty_; the upload happens in glName, which also creates the GL
 * object, binds it and sets its sampling state. The GL name is tied to the context it was made in,
 * so a change of context leads to a new name and a fresh upload from the bytes.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

int bytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA8: return 4;
    case TextureFormat::RGB8: return 3;
    case TextureFormat::R8:
    case TextureFormat::Alpha8: return 1;
    case TextureFormat::RGBAFloat: return 16;
  }
  return 4;
}

namespace {
// Rounds to the nearest step, so 0.5 becomes 128 and reads back as about 0.502. NaN and both
// infinities give 0, so positive infinity does not end up as 255.
std::uint8_t toByte(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
float fromByte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// A bad size becomes 1, not the nearest limit: 20000 by 10 gives 1 by 10. With both sides at least
// 1 the pixel array can't have zero length, which lets ensurePainted take an empty one to mean not
// yet allocated.
int clampSize(int v, const char* what) {
  if (v >= 1 && v <= 16384) return v;
  Log::error(std::string("Texture: bad ") + what + " " + std::to_string(v) + ", using 1");
  return 1;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(clampSize(width, "width")),
      height_(clampSize(height, "height")),
      format_(format),
      mipmaps_(mipmaps) {}

Texture::~Texture() { release(); }

// Only stores the painter; no pixel memory is taken until ensurePainted runs.
std::shared_ptr<Texture> Texture::painted(int width, int height, TextureFormat format, bool mipmaps,
                                          std::function<void(Texture&)> painter) {
  auto t = std::make_shared<Texture>(width, height, format, mipmaps);
  t->painter_ = std::move(painter);
  return t;
}

void Texture::ensurePainted() const {
  // The pixels are held from first use: a scene built where nothing is drawn never fills them.
  auto& self = const_cast<Texture&>(*this);
  if (data_.empty()) self.data_.assign(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(format_), 0);
  if (!painter_) return;
  // Textures are made non-const and painted once; the painter goes before it runs so its own
  // writes don't call it again.
  auto painter = std::move(self.painter_);
  self.painter_ = nullptr;
  try {
    painter(self);
  } catch (const std::exception& e) {
    Log::error(std::string("Texture: painting failed: ") + e.what());
  }
  // Set here too, so the first upload follows even if the painter wrote nothing.
  self.dirty_ = true;
}

void Texture::release() {
  // In another context the same number may belong to a different texture, so the name is deleted
  // only where it was made.
  if (name_ && context_ == gl::contextId()) glDeleteTextures(1, &name_);
  name_ = 0;
}

bool Texture::inRange(int x, int y) const {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) return true;
  Log::warning("Texture: pixel " + std::to_string(x) + "," + std::to_string(y) + " outside " +
               std::to_string(width_) + "x" + std::to_string(height_));
  return false;
}

void Texture::setPixel(int x, int y, Vec4 c) {
  if (!inRange(x, y)) return;
  // Must come before data_ is addressed, since it may allocate the array.
  ensurePainted();
  // Rows are packed without padding: in an RGB8 texture 4 wide, pixel (1, 2) starts at byte (2 * 4
  // + 1) * 3 = 27.
  std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel(format_);
  switch (format_) {
    // Only alpha is special here; the colour bytes are shared with RGB8.
    case TextureFormat::RGBA8: p[3] = toByte(c.a); [[fallthrough]];
    case TextureFormat::RGB8:
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      break;
    case TextureFormat::R8: p[0] = toByte(c.r); break;
    case TextureFormat::Alpha8: p[0] = toByte(c.a); break;
    case TextureFormat::RGBAFloat: {
      // Floats are stored unclamped, so values above 1 survive; only non-finite ones become 0.
      // They are copied as bytes because the array is one of bytes.
      float f[4] = {c.r, c.g, c.b, c.a};
      for (float& v : f)
        if (!std::isfinite(v)) v = 0.0f;
      std::memcpy(p, f, sizeof f);
      break;
    }
  }
  dirty_ = true;
}

Vec4 Texture::getPixel(int x, int y) const {
  if (!inRange(x, y)) return Vec4(0.0f);
  ensurePainted();
  const std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel(format_);
  switch (format_) {
    case TextureFormat::RGBA8: return {fromByte(p[0]), fromByte(p[1]), fromByte(p[2]), fromByte(p[3])};
    case TextureFormat::RGB8: return {fromByte(p[0]), fromByte(p[1]), fromByte(p[2]), 1.0f};
    case TextureFormat::R8: return {fromByte(p[0]), 0.0f, 0.0f, 1.0f};
    // White with the stored alpha, matching the swizzle that glName sets for sampling.
    case TextureFormat::Alpha8: return {1.0f, 1.0f, 1.0f, fromByte(p[0])};
    case TextureFormat::RGBAFloat: {
      float f[4];
      std::memcpy(f, p, sizeof f);
      return {f[0], f[1], f[2], f[3]};
    }
  }
  return Vec4(0.0f);
}

void Texture::setPixels(std::span<const Vec4> colors) {
  if (colors.size() != static_cast<std::size_t>(width_) * height_) {
    Log::warning("Texture: setPixels with " + std::to_string(colors.size()) + " colours for " +
                 std::to_string(width_) + "x" + std::to_string(height_));
    return;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setPixel(x, y, colors[static_cast<std::size_t>(y) * width_ + x]);
}

std::vector<Vec4> Texture::getPixels() const {
  std::vector<Vec4> out;
  out.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(getPixel(x, y));
  return out;
}

void Texture::setRawPixels(std::span<const std::uint8_t> bytes) {
  // Runs a waiting painter first, so it can't later overwrite the bytes copied here, and gives
  // data_ the size to compare with.
  ensurePainted();
  if (bytes.size() != data_.size()) {
    Log::warning("Texture: raw pixel data of " + std::to_string(bytes.size()) + " bytes, expected " +
                 std::to_string(data_.size()));
    return;
  }
  std::copy(bytes.begin(), bytes.end(), data_.begin());
  dirty_ = true;
}

void Texture::apply() {
  // Called for its upload; it also leaves the texture bound.
  if (gl::hasContext()) glName();
}

// Leaves the texture bound to GL_TEXTURE_2D on the active unit, whether or not anything was
// uploaded.
unsigned Texture::glName() {
  if (!gl::hasContext()) return 0;
  if (name_ && context_ != gl::contextId()) {
    name_ = 0;  // made in a context that is gone
    dirty_ = true;
  }
  if (!name_) {
    glGenTextures(1, &name_);
    context_ = gl::contextId();
    dirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D, name_);
  // Comes before the dirty_ test because painting sets that flag.
  ensurePainted();
  if (dirty_) {
    GLenum internal = GL_RGBA8, fmt = GL_RGBA, type = GL_UNSIGNED_BYTE;
    switch (format_) {
      case TextureFormat::RGBA8: break;
      case TextureFormat::RGB8: internal = GL_RGB8, fmt = GL_RGB; break;
      case TextureFormat::R8: internal = GL_R8, fmt = GL_RED; break;
      case TextureFormat::Alpha8: internal = GL_R8, fmt = GL_RED; break;
      case TextureFormat::RGBAFloat: internal = GL_RGBA32F, type = GL_FLOAT; break;
    }
    // Rows are tightly packed: an RGB8 row 3 wide takes 9 bytes, where GL's default alignment of 4
    // would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, fmt, type, data_.data());
    if (format_ == TextureFormat::Alpha8) {
      // One stored channel read as alpha over white.
      GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    // Smaller levels are derived from level 0, so they are made again after each upload.
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
  }
  // filter and wrap are public fields that don't set dirty_, so the sampling state is written on
  // every call.
  const GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // Without mipmaps a mipmap filter would leave the texture incomplete, so Trilinear then samples
  // like Bilinear.
  GLint min = mag;
  if (mipmaps_)
    min = filter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                           : GL_LINEAR_MIPMAP_LINEAR;
  const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  return name_;
}

std::shared_ptr<Texture> Texture::fromImage(std::span<const std::uint8_t> bytes) {
  // stb_image takes the length as an int, hence the upper limit.
  if (bytes.empty() || bytes.size() > 0x7fffffff) {
    Log::error("Texture: no image data");
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // our rows run bottom to top, as GL's do
  // The final 4 asks for four channels whatever the file holds, which matches RGBA8; n receives
  // the file's own count.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!px) {
    Log::error(std::string("Texture: cannot decode image: ") + stbi_failure_reason());
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(w, h, TextureFormat::RGBA8);
  tex->setRawPixels({px, static_cast<std::size_t>(w) * h * 4});
  // setRawPixels has copied the bytes, so the decoder's buffer can go.
  stbi_image_free(px);
  return tex;
}

// Made on the first call and shared from then on, so a change to its pixels or filter shows for
// every user.
std::shared_ptr<Texture> Texture::white() {
  static const std::shared_ptr<Texture> tex = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->setPixel(0, 0, Vec4(1.0f));
    return t;
  }();
  return tex;
}

}  // namespace engine

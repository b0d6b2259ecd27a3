#pragma once
// TrueType fonts rasterised with stb_truetype into one glyph atlas per pixel size.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct Glyph {
  Vec2 offset{0.0f};  // top-left of the bitmap from the pen on the baseline, pixels (y down)
  Vec2 size{0.0f};    // bitmap size in pixels
  Vec2 uvMin{0.0f}, uvMax{0.0f};
  float advance = 0.0f;
};

class FontAtlas {
 public:
  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative, below the baseline
  float lineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Characters outside the atlas draw as '?'.
  const Glyph& glyph(char32_t c) const;
  // Texture coordinates per atlas pixel, across and up.
  Vec2 uvPerPixel() const { return uvPerPixel_; }

  // An outline atlas pads its glyphs apart and carries, in red, green and blue, 1 - d / outlineRange()
  // where d is the distance in atlas pixels from the glyph's edge (0 on and inside the glyph). So an
  // outline of any width up to outlineRange() - 1 is one quad per glyph, and a plain draw of the atlas
  // still shows white glyphs. Plain atlases have range 0.
  float outlineRange() const { return outlineRange_; }

 private:
  friend class Font;
  int pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  Vec2 uvPerPixel_{0.0f};
  float outlineRange_ = 0;
  std::shared_ptr<Texture> texture_;
  std::vector<Glyph> glyphs_;  // first .. first + count
};

class Font {
 public:
  enum class Style { Normal, Bold };

  // The shared DejaVu Sans faces; a font whose file is missing logs once and measures nothing.
  static Font& get(Style style);
  static Font load(const std::filesystem::path& file);

  bool valid() const { return !data_.empty(); }
  // The atlas for a size in pixels (clamped to 1..maxAtlasSize, or maxOutlineAtlasSize for an outline
  // atlas; larger text scales its quads).
  const FontAtlas* atlas(int pixelSize, bool outlined = false);
  static constexpr int maxAtlasSize = 160;
  // Distances magnify smoothly, and baking them costs the square of the size: titles share one.
  static constexpr int maxOutlineAtlasSize = 64;
  static constexpr char32_t firstChar = 32;
  static constexpr char32_t charCount = 224;  // printable ASCII and Latin-1

 private:
  std::vector<std::uint8_t> data_;
  std::map<std::pair<int, bool>, FontAtlas> atlases_;
};

// Decodes the next UTF-8 character at `i` and advances it; bad bytes answer U+FFFD.
char32_t nextCodepoint(std::string_view s, std::size_t& i);

}  // namespace engine

#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

// Private copies of stb's code: other libraries may compile their own.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

char32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i++);
  if (b < 0x80) return b;
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > s.size()) return 0xFFFD;
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const unsigned char n = byte(i);
    if ((n & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (n & 0x3F);
    ++i;
  }
  return c;
}

const Glyph& FontAtlas::glyph(char32_t c) const {
  static const Glyph none;
  if (glyphs_.empty()) return none;
  if (c < Font::firstChar || c >= Font::firstChar + glyphs_.size()) c = U'?';
  return glyphs_[c - Font::firstChar];
}

Font& Font::get(Style style) {
  // Two faces for the whole process, loaded on first use.
  static Font regular = load(kRegular);
  static Font bold = load(kBold);
  return style == Style::Bold ? bold : regular;
}

Font Font::load(const std::filesystem::path& file) {
  Font f;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("Font: cannot open " + file.string());
    return f;
  }
  f.data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, f.data_.data(), stbtt_GetFontOffsetForIndex(f.data_.data(), 0)) == 0) {
    Log::error("Font: not a TrueType font: " + file.string());
    f.data_.clear();
  }
  return f;
}

const FontAtlas* Font::atlas(int pixelSize) {
  if (!valid()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, maxAtlasSize);
  if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return &it->second;

  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));

  // Grow the sheet until every glyph fits.
  std::vector<stbtt_packedchar> packed(charCount);
  std::vector<unsigned char> bitmap;
  int side = 64;
  for (;; side *= 2) {
    bitmap.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, 1, nullptr)) return nullptr;
    const int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixelSize),
                                       static_cast<int>(firstChar), static_cast<int>(charCount), packed.data());
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (side >= 4096) {
      Log::error("Font: glyphs of size " + std::to_string(pixelSize) + " do not fit an atlas");
      return nullptr;
    }
  }

  FontAtlas a;
  a.pixelSize_ = pixelSize;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  a.ascent_ = ascent * scale;
  a.descent_ = descent * scale;
  a.lineHeight_ = (ascent - descent + gap) * scale;

  // White with coverage in alpha, so the quad colour tints it. Row 0 of the sheet is the top row:
  // store it flipped, since textures count rows from the bottom.
  a.texture_ = std::make_shared<Texture>(side, side, TextureFormat::RGBA8);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::size_t dst = (static_cast<std::size_t>(side - 1 - y) * side + x) * 4;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
      rgba[dst + 3] = bitmap[static_cast<std::size_t>(y) * side + x];
    }
  a.texture_->setRawPixels(rgba);
  a.texture_->filter = FilterMode::Bilinear;
  a.texture_->wrap = WrapMode::Clamp;

  const float inv = 1.0f / static_cast<float>(side);
  a.glyphs_.resize(charCount);
  for (std::size_t i = 0; i < charCount; ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = a.glyphs_[i];
    g.offset = {p.xoff, p.yoff};
    g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
    // Overlay uvs run up the texture as GL's do: uvMin is the glyph's lower-left corner.
    g.uvMin = {p.x0 * inv, 1.0f - p.y1 * inv};
    g.uvMax = {p.x1 * inv, 1.0f - p.y0 * inv};
    g.advance = p.xadvance;
  }
  return &atlases_.emplace(pixelSize, std::move(a)).first->second;
}

}  // namespace engine

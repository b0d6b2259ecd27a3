#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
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

// Raises `near` (255 on the ink down to 0 at `range` pixels from its edge, row 0 at the top) round one
// glyph's box [x0, x1) x [y0, y1). Every pixel with coverage is a site whose edge lies 0.5 - coverage
// beyond its centre, and each pixel takes its nearest site: an exact Euclidean distance transform (two
// passes of lower parabola envelopes) plus that correction, which keeps antialiased edges smooth to a
// fraction of a pixel.
class DistanceField {
 public:
  DistanceField(const std::vector<unsigned char>& cover, int width, int height, int range)
      : cover_(cover), width_(width), height_(height), range_(range) {}

  void around(int x0, int y0, int x1, int y1, std::vector<unsigned char>& near) {
    const int reach = range_ + 1;
    const int bx = std::max(0, x0 - reach), by = std::max(0, y0 - reach);
    const int w = std::min(width_, x1 + reach) - bx, h = std::min(height_, y1 + reach) - by;
    if (w <= 0 || h <= 0) return;
    auto at = [&](int x, int y) { return cover_[static_cast<std::size_t>(by + y) * width_ + bx + x]; };
    // Down each column, the nearest row holding ink.
    siteRow_.assign(static_cast<std::size_t>(w) * h, -1);
    for (int x = 0; x < w; ++x) {
      int last = -1;
      for (int y = 0; y < h; ++y) {
        if (at(x, y) > 0) last = y;
        siteRow_[static_cast<std::size_t>(y) * w + x] = last;
      }
      last = -1;
      for (int y = h - 1; y >= 0; --y) {
        if (at(x, y) > 0) last = y;
        int& s = siteRow_[static_cast<std::size_t>(y) * w + x];
        if (last >= 0 && (s < 0 || last - y < y - s)) s = last;
      }
    }
    f_.resize(w);
    v_.resize(w);
    z_.resize(w + 1);
    const float perPixel = 255.0f / static_cast<float>(range_);
    for (int y = 0; y < h; ++y) {
      const int* rows = &siteRow_[static_cast<std::size_t>(y) * w];
      int k = -1;
      for (int q = 0; q < w; ++q) {
        if (rows[q] < 0) continue;
        f_[q] = static_cast<float>((rows[q] - y) * (rows[q] - y) + q * q);
        if (k < 0) {
          k = 0;
          v_[0] = q;
          z_[0] = -1e30f;
          z_[1] = 1e30f;
          continue;
        }
        auto cross = [&](int a) { return (f_[q] - f_[a]) / static_cast<float>(2 * (q - a)); };
        float c = cross(v_[k]);
        while (c <= z_[k]) c = cross(v_[--k]);
        v_[++k] = q;
        z_[k] = c;
        z_[k + 1] = 1e30f;
      }
      if (k < 0) continue;
      unsigned char* out = &near[static_cast<std::size_t>(by + y) * width_ + bx];
      for (int x = 0, j = 0; x < w; ++x) {
        while (z_[j + 1] < static_cast<float>(x)) ++j;
        const int sx = v_[j], sy = rows[sx];
        const float dx = static_cast<float>(x - sx), dy = static_cast<float>(y - sy);
        const float d = std::sqrt(dx * dx + dy * dy) + 0.5f - static_cast<float>(at(sx, sy)) / 255.0f;
        const float n = 255.5f - std::clamp(d, 0.0f, static_cast<float>(range_)) * perPixel;
        out[x] = std::max(out[x], static_cast<unsigned char>(n));
      }
    }
  }

 private:
  const std::vector<unsigned char>& cover_;
  int width_, height_, range_;
  std::vector<int> siteRow_, v_;
  std::vector<float> f_, z_;
};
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

const FontAtlas* Font::atlas(int pixelSize, bool outlined) {
  if (!valid()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, outlined ? maxOutlineAtlasSize : maxAtlasSize);
  if (auto it = atlases_.find({pixelSize, outlined}); it != atlases_.end()) return &it->second;
  // Outlines up to 8% of the size and more (the HUD's reach 7%). Glyphs lie twice the range apart, so
  // no glyph's outline quad reaches a neighbour's ink.
  const int range = outlined ? static_cast<int>(std::ceil(pixelSize * 0.08f)) + 2 : 0;
  const int padding = outlined ? 2 * range + 1 : 1;

  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));

  // Start from a sheet that holds the glyphs' area, so packing (which also draws them) seldom runs
  // twice; grow it, alternately wider and taller, until every glyph fits.
  std::size_t area = 0;
  for (char32_t c = firstChar; c < firstChar + charCount; ++c) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    area += static_cast<std::size_t>(x1 - x0 + padding) * static_cast<std::size_t>(y1 - y0 + padding);
  }
  int width = 64, height = 64;
  while (static_cast<std::size_t>(width - padding) * static_cast<std::size_t>(height - padding) < area * 9 / 8)
    (width > height ? height : width) *= 2;
  std::vector<stbtt_packedchar> packed(charCount);
  std::vector<unsigned char> bitmap;
  for (;; (width > height ? height : width) *= 2) {
    bitmap.assign(static_cast<std::size_t>(width) * height, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bitmap.data(), width, height, 0, padding, nullptr)) return nullptr;
    const int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixelSize),
                                       static_cast<int>(firstChar), static_cast<int>(charCount), packed.data());
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (height >= 4096) {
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
  a.outlineRange_ = static_cast<float>(range);
  a.uvPerPixel_ = Vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));

  std::vector<unsigned char> near(static_cast<std::size_t>(width) * height, outlined ? 0 : 255);
  if (outlined) {
    DistanceField field(bitmap, width, height, range);
    for (const stbtt_packedchar& p : packed) field.around(p.x0, p.y0, p.x1, p.y1, near);
  }
  // White with coverage in alpha, so the quad colour tints it; an outline atlas greys the white away
  // from the ink, where alpha is 0. Row 0 of the sheet is the top row: store it flipped, since textures
  // count rows from the bottom.
  a.texture_ = std::make_shared<Texture>(width, height, TextureFormat::RGBA8);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t src = static_cast<std::size_t>(y) * width + x;
      const std::size_t dst = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = near[src];
      rgba[dst + 3] = bitmap[src];
    }
  a.texture_->setRawPixels(rgba);
  a.texture_->filter = FilterMode::Bilinear;
  a.texture_->wrap = WrapMode::Clamp;

  const Vec2 inv = a.uvPerPixel_;
  a.glyphs_.resize(charCount);
  for (std::size_t i = 0; i < charCount; ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = a.glyphs_[i];
    g.offset = {p.xoff, p.yoff};
    g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
    // Overlay uvs run up the texture as GL's do: uvMin is the glyph's lower-left corner.
    g.uvMin = {p.x0 * inv.x, 1.0f - p.y1 * inv.y};
    g.uvMax = {p.x1 * inv.x, 1.0f - p.y0 * inv.y};
    g.advance = p.xadvance;
  }
  return &atlases_.emplace(std::pair(pixelSize, outlined), std::move(a)).first->second;
}

}  // namespace engine

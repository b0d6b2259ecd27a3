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

// Lowers `dist` (pixels from the ink's edge, row 0 at the top) round one glyph's box [x0, x1) x [y0, y1)
// out to `reach` pixels. Every pixel with coverage is a site whose edge lies 0.5 - coverage beyond its
// centre, and each pixel takes its nearest site: an exact Euclidean distance transform (two passes of
// lower parabola envelopes) plus that correction, which keeps antialiased edges smooth to a fraction of a
// pixel.
void distanceAround(const std::vector<unsigned char>& cover, int side, int x0, int y0, int x1, int y1, int reach,
                    std::vector<float>& dist) {
  const int bx = std::max(0, x0 - reach), by = std::max(0, y0 - reach);
  const int w = std::min(side, x1 + reach) - bx, h = std::min(side, y1 + reach) - by;
  if (w <= 0 || h <= 0) return;
  auto at = [&](int x, int y) { return cover[static_cast<std::size_t>(by + y) * side + bx + x]; };
  // Down each column, the nearest row holding ink.
  std::vector<int> siteRow(static_cast<std::size_t>(w) * h, -1);
  for (int x = 0; x < w; ++x) {
    int last = -1;
    for (int y = 0; y < h; ++y) {
      if (at(x, y) > 0) last = y;
      siteRow[static_cast<std::size_t>(y) * w + x] = last;
    }
    last = -1;
    for (int y = h - 1; y >= 0; --y) {
      if (at(x, y) > 0) last = y;
      int& s = siteRow[static_cast<std::size_t>(y) * w + x];
      if (last >= 0 && (s < 0 || last - y < y - s)) s = last;
    }
  }
  std::vector<double> f(w);
  std::vector<int> v(w);
  std::vector<double> z(w + 1);
  for (int y = 0; y < h; ++y) {
    int k = -1;
    for (int q = 0; q < w; ++q) {
      const int s = siteRow[static_cast<std::size_t>(y) * w + q];
      if (s < 0) continue;
      f[q] = static_cast<double>(s - y) * (s - y);
      if (k < 0) {
        k = 0;
        v[0] = q;
        z[0] = -1e30;
        z[1] = 1e30;
        continue;
      }
      auto cross = [&](int a) { return ((f[q] + double(q) * q) - (f[a] + double(a) * a)) / (2.0 * (q - a)); };
      double c = cross(v[k]);
      while (c <= z[k]) c = cross(v[--k]);
      v[++k] = q;
      z[k] = c;
      z[k + 1] = 1e30;
    }
    if (k < 0) continue;
    for (int x = 0, j = 0; x < w; ++x) {
      while (z[j + 1] < x) ++j;
      const int sx = v[j], sy = siteRow[static_cast<std::size_t>(y) * w + sx];
      const float d = std::hypot(float(x - sx), float(y - sy)) + 0.5f - static_cast<float>(at(sx, sy)) / 255.0f;
      float& out = dist[static_cast<std::size_t>(by + y) * side + bx + x];
      out = std::min(out, std::max(d, 0.0f));
    }
  }
}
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
  pixelSize = std::clamp(pixelSize, 1, maxAtlasSize);
  if (auto it = atlases_.find({pixelSize, outlined}); it != atlases_.end()) return &it->second;
  // Outlines up to 8% of the size and more (the HUD's reach 7%). Glyphs lie twice the range apart, so
  // no glyph's outline quad reaches a neighbour's ink.
  const int range = outlined ? static_cast<int>(std::ceil(pixelSize * 0.08f)) + 2 : 0;
  const int padding = outlined ? 2 * range + 1 : 1;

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
    if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, padding, nullptr)) return nullptr;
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
  a.outlineRange_ = static_cast<float>(range);
  a.uvPerPixel_ = 1.0f / static_cast<float>(side);

  std::vector<float> dist;
  if (outlined) {
    dist.assign(static_cast<std::size_t>(side) * side, static_cast<float>(range));
    for (const stbtt_packedchar& p : packed) distanceAround(bitmap, side, p.x0, p.y0, p.x1, p.y1, range + 1, dist);
  }
  // White with coverage in alpha, so the quad colour tints it; an outline atlas greys the white away
  // from the ink, where alpha is 0. Row 0 of the sheet is the top row: store it flipped, since textures
  // count rows from the bottom.
  a.texture_ = std::make_shared<Texture>(side, side, TextureFormat::RGBA8);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::size_t src = static_cast<std::size_t>(y) * side + x;
      const std::size_t dst = (static_cast<std::size_t>(side - 1 - y) * side + x) * 4;
      const float near = outlined ? 1.0f - dist[src] / static_cast<float>(range) : 1.0f;
      rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = static_cast<std::uint8_t>(std::lround(near * 255.0f));
      rgba[dst + 3] = bitmap[src];
    }
  a.texture_->setRawPixels(rgba);
  a.texture_->filter = FilterMode::Bilinear;
  a.texture_->wrap = WrapMode::Clamp;

  const float inv = a.uvPerPixel_;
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
  return &atlases_.emplace(std::pair(pixelSize, outlined), std::move(a)).first->second;
}

}  // namespace engine

/*
 * Breaks a string into lines, places a quad for each visible glyph and emits the quads for
 * drawing. metricsFor picks a font atlas and its scale, breakLines measures with them, and
 * layoutIn turns the lines into quads and caret stops in screen pixels. draw() runs that layout
 * and appends shadows, then outlines, then fills, an order that decides what covers what. The
 * preferred sizes use the same line breaking, without wrapping, at one pixel per unit.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {

struct Line {
  std::size_t begin, end;  // bytes
  float width;
};

// A null atlas means the text cannot be measured. advanceOf and breakLines use it unchecked, so
// callers test it first.
struct Metrics {
  const FontAtlas* atlas = nullptr;
  float scale = 1.0f;  // quad pixels per atlas pixel
};

Metrics metricsFor(Font::Style style, float pixelSize, bool outlined = false) {
  Metrics m;
  // The negated test also turns away NaN. 0.5 is the smallest size that still rounds to a whole
  // pixel size of 1.
  if (!(pixelSize >= 0.5f) || !isFinite(pixelSize)) return m;
  m.atlas = Font::get(style).atlas(static_cast<int>(std::lround(pixelSize)), outlined);
  // The atlas may have another size than the one asked for: text of 24 pixels on an atlas of 16 is
  // scaled by 1.5.
  if (m.atlas) m.scale = pixelSize / static_cast<float>(m.atlas->pixelSize());
  return m;
}

float advanceOf(const Metrics& m, std::string_view s, std::size_t begin, std::size_t end) {
  float w = 0.0f;
  for (std::size_t i = begin; i < end;) w += m.atlas->glyph(nextCodepoint(s, i)).advance * m.scale;
  return w;
}

// Breaks at '\n' and, when wrapping, before the word that would cross `maxWidth`.
std::vector<Line> breakLines(const Metrics& m, std::string_view s, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  // With <= an empty string still gives one line, and "a\n" gives two, the second empty. The
  // result therefore has at least one line, which layoutIn relies on when it subtracts 1 from the
  // count.
  while (begin <= s.size()) {
    std::size_t end = s.find('\n', begin);
    if (end == std::string_view::npos) end = s.size();
    std::size_t lineBegin = begin;
    if (wrap && maxWidth > 0.0f) {
      std::size_t lastSpace = std::string_view::npos;
      float width = 0.0f;
      for (std::size_t i = begin; i < end;) {
        const std::size_t at = i;
        const char32_t c = nextCodepoint(s, i);
        const float adv = m.atlas->glyph(c).advance * m.scale;
        if (c == U' ') lastSpace = at;
        // Breaks only at a space after the line's start, so a single word wider than maxWidth
        // stays whole and runs over.
        if (width + adv > maxWidth && at > lineBegin && lastSpace != std::string_view::npos && lastSpace > lineBegin) {
          lines.push_back({lineBegin, lastSpace, advanceOf(m, s, lineBegin, lastSpace)});
          lineBegin = lastSpace + 1;
          lastSpace = std::string_view::npos;
          // i is already past the current character, so this width includes it and the loop skips
          // the usual addition. With every advance 10 and maxWidth 35, "aa bb" reaches 40 at the
          // first b: the line "aa" is stored, the space is dropped and the width restarts at 10.
          width = advanceOf(m, s, lineBegin, i);
          continue;
        }
        width += adv;
      }
    }
    lines.push_back({lineBegin, end, advanceOf(m, s, lineBegin, end)});
    begin = end + 1;
  }
  return lines;
}

}  // namespace

float Text::preferredWidth() const {
  const Metrics m = metricsFor(fontStyle, static_cast<float>(fontSize));
  if (!m.atlas) return 0.0f;
  float w = 0.0f;
  for (const Line& l : breakLines(m, text, 0.0f, false)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() const {
  const Metrics m = metricsFor(fontStyle, static_cast<float>(fontSize));
  if (!m.atlas) return 0.0f;
  const auto n = static_cast<float>(breakLines(m, text, 0.0f, false).size());
  // The first line takes its full height and each further one a spaced step: three lines of height
  // 20 at spacing 1.5 take 20 * (1 + 2 * 1.5) = 80.
  return m.atlas->lineHeight() * m.scale * (1.0f + (n - 1.0f) * lineSpacing);
}

TextLayout Text::layoutIn(const Rect& r, float pixelsPerUnit, bool withOutlines) const {
  TextLayout out;
  const float pixelSize = static_cast<float>(fontSize) * pixelsPerUnit;
  const Metrics o = withOutlines ? metricsFor(fontStyle, pixelSize, true) : Metrics{};
  // The outline atlas's own glyphs serve the fill too when it is drawn at the text's size, so the
  // whole text is one run of quads on one texture.
  const bool shared = o.atlas && o.atlas->pixelSize() == static_cast<int>(std::lround(pixelSize));
  const Metrics m = shared ? o : metricsFor(fontStyle, pixelSize);
  if (!m.atlas) return out;
  out.outlineAtlas = o.atlas;
  out.outlineScale = o.scale;
  const auto lines = breakLines(m, text, r.width(), horizontalOverflow == Overflow::Wrap);

  const float lineStep = m.atlas->lineHeight() * m.scale * (isFinite(lineSpacing) ? lineSpacing : 1.0f);
  const float fontHeight = m.atlas->lineHeight() * m.scale;
  const float height = fontHeight + lineStep * static_cast<float>(lines.size() - 1);
  // Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5, so 5 % 3
  // = 2 gives 1 across and 5 / 3 = 1 gives 0.5 down.
  const int a = static_cast<int>(alignment);
  const float hAlign = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float vAlign = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
  // Text taller than the rect makes the spare height negative and spills out: 140 pixels centred
  // in 100 start 20 above the rect.
  const float top = r.min.y + (r.height() - height) * vAlign;

  const Vec4 col = color * stateTint();
  float widest = 0.0f;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    widest = std::max(widest, line.width);
    const float lineTop = top + lineStep * static_cast<float>(li);
    const float baseline = lineTop + m.atlas->ascent() * m.scale;
    float x = r.min.x + (r.width() - line.width) * hAlign;
    for (std::size_t i = line.begin; i < line.end;) {
      // Taken before nextCodepoint moves i, so the stop names the character's first byte.
      // Characters without a quad, such as spaces, get a stop as well.
      out.stops.push_back({i, x, lineTop, lineTop + fontHeight});
      const char32_t c = nextCodepoint(text, i);
      const Glyph& g = m.atlas->glyph(c);
      if (g.size.x > 0.0f && g.size.y > 0.0f) {
        OverlayQuad q;
        q.min = Vec2(x, baseline) + g.offset * m.scale;
        q.max = q.min + g.size * m.scale;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = col;
        q.texture = m.atlas->texture();
        out.glyphs.push_back(std::move(q));
        if (o.atlas) {
          // Both quads start from the same pen position, which moves by the fill's advances, so
          // outline and letter stay aligned even when their atlases differ in size.
          const Glyph& h = shared ? g : o.atlas->glyph(c);
          OverlayQuad e = out.glyphs.back();
          e.min = Vec2(x, baseline) + h.offset * o.scale;
          e.max = e.min + h.size * o.scale;
          e.uvMin = h.uvMin;
          e.uvMax = h.uvMax;
          e.texture = o.atlas->texture();
          out.outlines.push_back(std::move(e));
        }
      }
      x += g.advance * m.scale;
    }
    // Closes the line with a caret place after its last character. On a wrapped line this is the
    // byte of the dropped space, and the next line's first stop is the byte after it.
    out.stops.push_back({line.end, x, lineTop, lineTop + fontHeight});
  }
  out.size = {widest, height};
  return out;
}

void Text::draw(DrawContext& ctx) {
  if (text.empty() || fontSize < 1) return;
  const Vec4 c = drawColor(ctx);
  if (c.a <= 0.0f) return;
  // The effects fade with the text itself.
  // The outline goes on as two coats of its colour, so a slightly clear one still reads as solid.
  Vec4 ring = outlineColor;
  // An alpha of 0.5 laid twice covers 1 - 0.5 * 0.5 = 0.75, which is then scaled by the text's own
  // alpha.
  ring.a = (1.0f - (1.0f - clamp01(ring.a)) * (1.0f - clamp01(ring.a))) * c.a;
  const bool outlined = outlineWidth > 0.0f && std::isfinite(outlineWidth) && ring.a > 0.0f;
  TextLayout l = layoutIn(ctx.screenRect, ctx.pixelsPerUnit, outlined);
  Vec4 shade = shadowColor;
  shade.a *= c.a;
  const Vec2 shift = shadowOffset * ctx.pixelsPerUnit;
  if (shadowOffset != Vec2(0.0f) && shade.a > 0.0f && std::isfinite(shift.x) && std::isfinite(shift.y))
    for (const OverlayQuad& g : l.glyphs) {
      // A copy, since the same glyph quads are needed again for the fill at the end.
      OverlayQuad q = g;
      q.min += shift;
      q.max += shift;
      q.color = shade;
      ctx.out.push_back(std::move(q));
    }
  // The outline is read from the outline atlas's distances: one quad per glyph, grown by the outline's
  // reach. Every outline goes down before any fill, so a letter's outline never covers its neighbour.
  if (const FontAtlas* atlas = l.outlineAtlas; atlas && atlas->outlineRange() > 1.0f) {
    const float range = atlas->outlineRange();
    // Converts canvas units to outline atlas pixels: 2 units at 3 pixels per unit and a scale of
    // 1.5 give 4. The cap keeps the reach one pixel short of the atlas's range, which is why the
    // range must exceed 1.
    const float reach = std::min(outlineWidth * ctx.pixelsPerUnit / l.outlineScale, range - 1.0f);
    // The quad and its texture window grow by the same number of atlas pixels, so the glyph keeps
    // its size and place. A reach of 4 grows each side by 5.
    const float grow = std::ceil(reach + 1.0f);
    const Vec2 uvGrow = grow * atlas->uvPerPixel();
    // Its edge blends over one screen pixel however far the atlas is magnified.
    const float blend = 1.0f / std::max(1.0f, l.outlineScale);
    // With range 8, reach 4 and blend 1, from is 0.4375 and slope is 8. One step of 1 / slope
    // further is 0.5625, so the blend lies evenly around 1 - reach / range = 0.5.
    const float from = 1.0f - (reach + 0.5f * blend) / range, slope = range / blend;
    for (OverlayQuad& q : l.outlines) {
      q.min -= Vec2(grow * l.outlineScale);
      q.max += Vec2(grow * l.outlineScale);
      q.uvMin -= uvGrow;
      q.uvMax += uvGrow;
      q.color = ring;
      q.outlineFrom = from;
      q.outlineSlope = slope;
      ctx.out.push_back(std::move(q));
    }
  }
  for (OverlayQuad& q : l.glyphs) {
    // The layout coloured these quads without the draw context, so the colour worked out from it
    // replaces theirs.
    q.color = c;
    ctx.out.push_back(std::move(q));
  }
}

}  // namespace engine

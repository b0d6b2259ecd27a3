#pragma once
// A label: a UTF-8 string drawn in DejaVu Sans at a font size in canvas units.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Glyph quads and caret stops of a laid-out text, in screen pixels.
struct TextLayout {
  struct Stop {
    std::size_t byte;  // caret before this byte of the string
    float x, top, bottom;
  };
  std::vector<OverlayQuad> glyphs;
  std::vector<Stop> stops;  // one per character boundary, the end included
  Vec2 size{0.0f};          // extent of the lines
  // When asked for: each glyph's quad on the outline atlas (which may be smaller than the text) and
  // screen pixels per pixel of that atlas.
  std::vector<OverlayQuad> outlines;
  const FontAtlas* outlineAtlas = nullptr;
  float outlineScale = 1.0f;
};

class Text final : public Graphic {
 public:
  enum class Overflow { Wrap, Overflow };

  std::string text;
  int fontSize = 14;
  Font::Style fontStyle = Font::Style::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  Overflow horizontalOverflow = Overflow::Wrap;
  // Drawn behind the glyphs so text reads over a busy scene: a round outline `outlineWidth` canvas
  // units wide, and one copy moved by `shadowOffset` (x right, y down). Clear colours draw none.
  Vec4 outlineColor{0.0f};
  float outlineWidth = 0.0f;
  Vec4 shadowColor{0.0f};
  Vec2 shadowOffset{0.0f};

  // Width and height of the text on one line per '\n', in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  TextLayout layoutIn(const Rect& screenRect, float pixelsPerUnit, bool withOutlines = false) const;
  void draw(DrawContext& ctx) override;
};

}  // namespace engine

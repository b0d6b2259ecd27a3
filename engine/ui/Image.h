#pragma once
// A textured or plain rect; filled images draw a part of themselves, as bars do.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> texture;  // null draws plain colour
  Vec2 uvMin{0.0f}, uvMax{1.0f};
  // Where the sprite's origin lies within its area (0..1, from the lower-left) and how many texture
  // pixels make one world unit: kept for world-space use; screen images stretch to their rect.
  Vec2 pivot{0.5f};
  float pixelsPerUnit = 100.0f;
  // The sprite's size in pixels (its texture area), for preserveAspect.
  Vec2 pixelSize() const;
  // A part of a texture given in pixels from its lower-left corner; the whole texture when the
  // area is empty. An area outside the texture is logged and clipped.
  static Sprite create(std::shared_ptr<Texture> texture, Vec2 pixelMin = Vec2(0.0f), Vec2 pixelMax = Vec2(0.0f),
                       Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100.0f);
};

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0 fills from the left (or bottom), 1 from the right (or top).
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number is logged and ignored.
  void setFillAmount(float amount);

  void draw(DrawContext& ctx) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine

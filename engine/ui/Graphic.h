#pragma once
// Something a canvas draws: a coloured rect that may take presses. Images and texts derive from it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Tintable.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UIRect.h"

namespace engine {

// What a widget needs to emit its quads: its rect in screen pixels and how the canvas maps units.
struct DrawContext {
  std::vector<OverlayQuad>& out;
  Rect screenRect;
  float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit along y, including transform scale
  float alpha = 1.0f;          // product of the canvas groups above
};

// Widgets that emit quads while their canvas is drawn (graphics, the input field's caret).
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void draw(DrawContext& ctx) = 0;
};

class Graphic : public Behaviour, public Tintable, public Drawable {
 public:
  Vec4 color{1.0f};
  bool raycastTarget = true;

  Vec4 tint() const override { return color; }
  void setTint(Vec4 rgba) override;

  // The colour a button's state lays over this graphic; multiplied with `color` when drawn.
  Vec4 stateTint() const { return stateTint_; }
  void setStateTint(Vec4 t) { stateTint_ = t; }

 protected:
  Vec4 drawColor(const DrawContext& ctx) const;

 private:
  Vec4 stateTint_{1.0f};
};

}  // namespace engine

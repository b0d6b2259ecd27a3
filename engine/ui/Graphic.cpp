/*
 * Guards a graphic's colour on the way in, and multiplies it by the state tint and the canvas
 * alpha on the way out.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Graphic::setTint(Vec4 rgba) {
  if (!isFinite(rgba.r) || !isFinite(rgba.g) || !isFinite(rgba.b) || !isFinite(rgba.a)) {
    Log::warning("Graphic: ignoring a colour that is not a number on " + gameObject().name);
    return;
  }
  color = rgba;
}

Vec4 Graphic::drawColor(const DrawContext& ctx) const {
  Vec4 c = color * stateTint_;
  c.a *= ctx.alpha;
  // Tints above 1 may brighten a dark colour, but the product stops at 1.
  return glm::clamp(c, Vec4(0.0f), Vec4(1.0f));
}

}  // namespace engine

/*
 * Turns a sprite and a screen rect into at most one overlay quad. Sprite::create converts a pixel
 * area into the uv range that Image::draw copies; draw then shrinks the quad to the sprite's
 * proportions, cuts it by the fill amount and appends it to the context's list. Fitting comes
 * before cutting, so a bar fills along the fitted picture and not along the whole rect.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Vec2 Sprite::pixelSize() const {
  if (!texture) return Vec2(0.0f);
  // The absolute value keeps the size positive when uvs are swapped to mirror the sprite.
  return glm::abs(uvMax - uvMin) * Vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

Sprite Sprite::create(std::shared_ptr<Texture> texture, Vec2 pixelMin, Vec2 pixelMax, Vec2 pivot,
                      float pixelsPerUnit) {
  Sprite s;
  s.texture = std::move(texture);
  s.pivot = pivot;
  if (isFinite(pixelsPerUnit) && pixelsPerUnit > 0.0f) s.pixelsPerUnit = pixelsPerUnit;
  else Log::warning("Sprite: pixels per unit must be above 0; using 100");
  if (!s.texture || pixelMax == pixelMin) return s;
  const Vec2 size(static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height()));
  // The corners may come in either order. On a texture 100 pixels wide, x from 120 to 60 becomes
  // 60..100, uv 0.6..1, with a warning.
  const Vec2 lo = glm::clamp(glm::min(pixelMin, pixelMax), Vec2(0.0f), size);
  const Vec2 hi = glm::clamp(glm::max(pixelMin, pixelMax), Vec2(0.0f), size);
  if (lo != glm::min(pixelMin, pixelMax) || hi != glm::max(pixelMin, pixelMax))
    Log::warning("Sprite: area outside its texture, clipped");
  s.uvMin = lo / size;
  s.uvMax = hi / size;
  return s;
}

void Image::setFillAmount(float amount) {
  if (!isFinite(amount)) {
    Log::warning("Image: ignoring a fill amount that is not a number on " + gameObject().name);
    return;
  }
  fillAmount_ = clamp01(amount);
}

void Image::draw(DrawContext& ctx) {
  OverlayQuad q;
  q.min = ctx.screenRect.min;
  q.max = ctx.screenRect.max;
  q.uvMin = sprite.uvMin;
  q.uvMax = sprite.uvMax;
  q.texture = sprite.texture;
  q.color = drawColor(ctx);
  if (q.color.a <= 0.0f) return;

  if (preserveAspect) {
    const Vec2 px = sprite.pixelSize();
    const Vec2 box = q.max - q.min;
    if (px.x > 0.0f && px.y > 0.0f && box.x > 0.0f && box.y > 0.0f) {
      // The smaller ratio fits both axes: a 100x50 sprite in a 200x200 box scales by min(2, 4) = 2
      // to 200x100, centred.
      const float scale = std::min(box.x / px.x, box.y / px.y);
      const Vec2 half = px * scale * 0.5f;
      const Vec2 c = (q.min + q.max) * 0.5f;
      q.min = c - half;
      q.max = c + half;
    }
  }

  if (type == Type::Filled) {
    if (fillAmount_ <= 0.0f) return;
    // The overlay's uvs run up the texture while screen y runs down: the quad's top edge carries
    // uvMax.y. Origin 0 fills from the left or the bottom, keeping the low end of the uvs.
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float length = (q.max[axis] - q.min[axis]) * fillAmount_;
    const float uvLength = (q.uvMax[axis] - q.uvMin[axis]) * fillAmount_;
    const bool fromLow = fillOrigin == 0;
    if (fromLow) q.uvMax[axis] = q.uvMin[axis] + uvLength;
    else q.uvMin[axis] = q.uvMax[axis] - uvLength;
    // A vertical quad from y 100 to 200, filled 0.25 from origin 0, keeps its bottom edge: min.y
    // becomes 175.
    const bool keepScreenMin = axis == 0 ? fromLow : !fromLow;
    if (keepScreenMin) q.max[axis] = q.min[axis] + length;
    else q.min[axis] = q.max[axis] - length;
  }
  // The negated test also drops quads with NaN corners, which a plain "max <= min" would let
  // through.
  if (!(q.max.x > q.min.x && q.max.y > q.min.y)) return;
  ctx.out.push_back(std::move(q));
}

}  // namespace engine

/*
 * Derives one scale from the screen size, uses it to turn screen points and offsets into canvas
 * units, and keeps a process-wide list of live canvases. The scale is worked out on each call, so
 * a new screen size or setting counts at once.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITree.h"

namespace engine {

Vec2 Canvas::screenSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
  const Vec2 screen = screenSize();
  const Vec2 ref = referenceResolution;
  // Negated as a whole so that NaN fails as well; the logarithms below need positive sizes.
  if (!(ref.x > 0.0f && ref.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
  const float match = isFinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.5f;
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  // A 3840x1080 screen on a 1920x1080 reference gives logs 1 and 0: match 0 scales by 2, 1 by 1
  // and 0.5 by about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

UILayout Canvas::rootLayout() const {
  UILayout l;
  l.rect.max = screenSize() / scaleFactor();
  return l;
}

Vec2 Canvas::toCanvasPoint(Vec2 p) const {
  const float s = scaleFactor();
  return {p.x / s, (screenSize().y - p.y) / s};
}

// An offset has no origin, so y is only negated, not taken from the height.
Vec2 Canvas::toCanvasDelta(Vec2 d) const {
  const float s = scaleFactor();
  return {d.x / s, -d.y / s};
}

namespace {
// Canvases of every engine; a destroyed one tests false and is dropped on the next look.
std::vector<Ref<Canvas>>& registry() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
}  // namespace

void Canvas::onLiveChanged(bool on) {
  auto& list = registry();
  // Removing this canvas first keeps it from being listed twice.
  std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
  if (on) list.push_back(Ref<Canvas>(this));
}

std::vector<Canvas*> Canvas::live() {
  auto& list = registry();
  std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (const Ref<Canvas>& c : list) out.push_back(c.get());
  return out;
}

void Canvas::forceUpdateCanvases() {
  UITree::forEachNode([](const UINode&) {});
}

Canvas* Canvas::rootOf(const GameObject& object) {
  Canvas* found = nullptr;
  // Goes on to the root, so the last canvas met, the outermost, wins.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine

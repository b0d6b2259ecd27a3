/*
 * Turns pointer samples into enter, exit, press, drag and click calls on widgets, and draws the
 * canvases through an overlay provider. pointer() compares each sample with the previous one and
 * picks begin, move, end or hover; these find the graphic under the point and then the widget that
 * owns it. The hovered, pressed, dragged and focused widgets are kept as Refs between samples and
 * looked up again before use. Press and drag have separate owners, so a button inside a scroll
 * view can be pressed while the view is dragged.
 */
#include "engine/ui/UISystem.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {

PointerTarget* asTarget(const Ref<Behaviour>& b) { return dynamic_cast<PointerTarget*>(b.get()); }

// The nearest enabled widget on the hit object or above it, up to its canvas.
Behaviour* ownerOf(const Graphic* hit, bool forDrag) {
  if (!hit) return nullptr;
  const Canvas* canvas = Canvas::rootOf(hit->gameObject());
  for (const Transform* t = &hit->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      auto* target = dynamic_cast<PointerTarget*>(c.get());
      if (!b || !target || b->isDestroyed() || !b->isActiveAndEnabled()) continue;
      // When looking for a drag owner, the climb goes on past widgets that refuse drags, so a
      // button does not keep the scroll view around it from being found.
      if (!forDrag || target->acceptsDrag()) return b;
    }
    // Checked after the components, so a widget on the canvas object itself can still be the
    // owner.
    if (canvas && &t->gameObject() == &canvas->gameObject()) break;
  }
  return nullptr;
}

}  // namespace

UISystem::UISystem() {
  overlayToken_ = Overlay::addProvider([this](std::vector<OverlayQuad>& out) { draw(out); }, 100);
  // Taps may come from a script before the first frame (the input module is added first).
  if (Engine::hasCurrent()) connectTaps();
}

UISystem::~UISystem() {
  // The provider's lambda holds this object's pointer and must not outlive it.
  Overlay::removeProvider(overlayToken_);
}

UISystem* UISystem::current() { return Engine::hasCurrent() ? Engine::current().module<UISystem>() : nullptr; }

void UISystem::beginFrame() {
  refreshTints();
  pollInput();
}

// Straight from the engine's index: a walk of every canvas each frame costs far more than the tints.
void UISystem::refreshTints() {
  for (Selectable* s : Engine::current().objectsOfType<Selectable>(false, false))
    if (Canvas::rootOf(s->gameObject())) s->refreshTint();
}

Graphic* UISystem::raycast(Vec2 p) const {
  Graphic* top = nullptr;
  UITree::forEachNode([&](const UINode& n) {
    if (!n.group.blocksRaycasts || !n.screenRect.contains(p)) return;
    // No early exit: later nodes draw over earlier ones in the same walk, so the last match is the
    // topmost.
    for (Graphic* g : n.object.getComponents<Graphic>())
      if (g->raycastTarget && g->isActiveAndEnabled()) top = g;
  });
  return top;
}

void UISystem::pointer(Vec2 p, bool down) {
  if (!isFinite(p.x) || !isFinite(p.y)) {
    Log::warning("UI: ignoring a pointer position that is not a number");
    return;
  }
  if (down && !down_) begin(p);
  else if (down) move(p);
  else if (down_) end(p);
  else hover(p);
  // Updated only after the handlers, because move and end subtract last_ from the new point to get
  // the delta.
  down_ = down;
  last_ = p;
}

void UISystem::pointerGone() {
  // There is no new position to report, so the press ends where the pointer was last seen.
  if (down_) end(last_);
  down_ = false;
  setHover(nullptr);
}

void UISystem::setHover(Behaviour* target) {
  if (hovered_.get() == target) return;
  // The old widget hears its exit before the new one hears its enter. Moving within one widget
  // returns above and calls neither.
  if (PointerTarget* old = asTarget(hovered_)) old->onPointerExit();
  hovered_ = Ref<Behaviour>(target);
  if (PointerTarget* now = asTarget(hovered_)) now->onPointerEnter();
}

void UISystem::hover(Vec2 p) { setHover(ownerOf(raycast(p), false)); }

void UISystem::focus(Behaviour* pressed) {
  InputField* f = focused_.get();
  if (f && f != pressed) f->deactivate();
  auto* field = dynamic_cast<InputField*>(pressed);
  // begin() calls this after onPointerDown, so isFocused() already reflects the press. A press on
  // anything else passes another widget or null, which deactivates the old field and clears the
  // focus.
  focused_ = Ref<InputField>(field && field->isFocused() ? field : nullptr);
}

void UISystem::begin(Vec2 p) {
  const Graphic* hit = raycast(p);
  Behaviour* owner = ownerOf(hit, false);
  setHover(owner);
  pressStart_ = p;
  dragging_ = false;
  // A widget that refuses the press (a disabled button) still hides what lies below it.
  PointerTarget* t = dynamic_cast<PointerTarget*>(owner);
  pressed_ = Ref<Behaviour>(t && t->acceptsPress() ? owner : nullptr);
  // Looked up apart from pressed_: it can be the same widget, as with a slider, or one further up.
  dragged_ = Ref<Behaviour>(ownerOf(hit, true));
  const PointerEvent e{p, {0.0f, 0.0f}, p};
  if (PointerTarget* target = asTarget(pressed_)) target->onPointerDown(e);
  focus(pressed_.get());
}

void UISystem::move(Vec2 p) {
  const PointerEvent e{p, p - last_, pressStart_};
  // With the threshold at 10, a press at (100, 100) becomes a drag at (106, 108), which is exactly
  // 10 away. Once begun it stays a drag, even if the pointer comes back.
  if (!dragging_ && dragged_ && glm::length(p - pressStart_) >= dragThreshold) {
    dragging_ = true;
    // A scroll view that takes the drag ends the button press below it without a click.
    if (pressed_ && !(pressed_ == dragged_)) {
      if (PointerTarget* t = asTarget(pressed_)) t->onPointerCancel();
      pressed_.reset();
    }
    if (PointerTarget* d = asTarget(dragged_)) d->onBeginDrag(e);
  }
  // Also reached by the sample that began the drag, so onBeginDrag is followed at once by an
  // onDrag with the same event.
  if (dragging_)
    if (PointerTarget* d = asTarget(dragged_)) d->onDrag(e);
}

void UISystem::end(Vec2 p) {
  const PointerEvent e{p, p - last_, pressStart_};
  const Ref<Behaviour> pressed = pressed_;
  // Cleared before the handlers run, with a local copy kept, so code they call finds no press in
  // progress.
  pressed_.reset();
  if (PointerTarget* t = asTarget(pressed)) {
    t->onPointerUp(e);
    // A click needs the release to land on the widget that took the press. The raycast runs after
    // onPointerUp and sees what that call changed, and the widget is fetched again in case it is
    // gone.
    if (ownerOf(raycast(p), false) == pressed.get())
      if (PointerTarget* still = asTarget(pressed)) still->onPointerClick(e);
  }
  if (dragging_)
    if (PointerTarget* d = asTarget(dragged_)) d->onEndDrag(e);
  dragging_ = false;
  dragged_.reset();
}

InputField* UISystem::focusedField() const {
  // A field can lose focus by itself, as Return does through deactivate(), so the stored Ref alone
  // does not prove that it still takes text.
  InputField* f = focused_.get();
  return f && f->isFocused() ? f : nullptr;
}

void UISystem::typeText(std::string_view chars) {
  if (InputField* f = focusedField()) f->typeText(chars);
}

void UISystem::editKey(EditKey key) {
  InputField* f = focusedField();
  if (!f) return;
  switch (key) {
    case EditKey::Backspace: f->backspace(); break;
    case EditKey::Delete: f->deleteForward(); break;
    case EditKey::Left: f->moveCaret(-1); break;
    case EditKey::Right: f->moveCaret(1); break;
    case EditKey::Home: f->caretToStart(); break;
    case EditKey::End: f->caretToEnd(); break;
    case EditKey::Return: f->deactivate(); break;
  }
}

bool UISystem::tap(std::string_view name) {
  // Left empty when no canvas is modal, and then every button passes. With modal canvases at 10
  // and 20 the floor is 20: buttons on canvases sorted at 20 or more can be tapped, those at 10
  // cannot.
  std::optional<int> floor;  // the sort order of the topmost modal canvas
  for (const Canvas* c : Canvas::live())
    if (c->modal && (!floor || c->sortOrder > *floor)) floor = c->sortOrder;
  Button* b = Button::findActiveByName(name, [&floor](const Button& button) {
    const Canvas* c = Canvas::rootOf(button.gameObject());
    return !floor || (c && c->sortOrder >= *floor);
  });
  // The second search, without the filter, only tells a covered button from a missing one so that
  // the warning fits.
  if (!b && floor && Button::findActiveByName(name)) {
    Log::warning("UI: " + std::string(name) + " lies under a modal canvas and cannot be tapped");
    return false;
  }
  if (!b) {
    Log::warning("UI: no active, interactable button named " + std::string(name));
    return false;
  }
  return b->press();
}

void UISystem::draw(std::vector<OverlayQuad>& out) const {
  UITree::forEachNode([&](const UINode& n) {
    DrawContext ctx{out, n.screenRect, n.pixelsPerUnit, n.group.alpha};
    // Skips only this object; each node carries its own group alpha.
    if (ctx.alpha <= 0.0f) return;
    for (const auto& c : n.object.components()) {
      auto* d = dynamic_cast<Drawable*>(c.get());
      if (!d || c->isDestroyed()) continue;
      // A Drawable that is not also a Behaviour is not drawn, since only a Behaviour can answer
      // whether it is enabled.
      if (auto* b = dynamic_cast<Behaviour*>(d); b && b->isActiveAndEnabled()) d->draw(ctx);
    }
  });
}

}  // namespace engine

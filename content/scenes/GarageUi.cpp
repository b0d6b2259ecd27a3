/*
 * Builds the shared pieces of the garage's screens, larger ones out of smaller: a menu panel is a
 * screen panel whose root and animator are also stored in the caller's fields, and an icon button
 * is a plain button with an icon as its child. Each function attaches its result to the given
 * parent and hands it back for further filling or wiring.
 */
#include "content/scenes/GarageUi.h"

#include "content/textures/UiIcons.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace content::garage {

Panel screenPanel(const std::string& name, GameObject& canvas, const std::string& inState, const std::string& outState,
                  Vec4 shade, ui::Slide slide) {
  GameObject& root = ui::rect(name, canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  if (shade.a > 0.0f) {
    Image& back = ui::image("Shade", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, shade);
    back.raycastTarget = true;
  }
  // The returned pointers give access to the root even while it is inactive, so callers can go on
  // adding children to the hidden panel.
  Panel p{&root, &ui::panelAnimator(root, inState, outState, slide)};
  root.setActive(false);
  return p;
}

Panel menuPanel(const std::string& name, GameObject& canvas, const std::string& inState, const std::string& outState,
                Ref<GameObject>& panel, Ref<Animator>& animator, Vec4 shade, ui::Slide slide) {
  Panel p = screenPanel(name, canvas, inState, outState, shade, slide);
  panel = Ref<GameObject>(*p.root);
  animator = Ref<Animator>(p.animator);
  return p;
}

// The title is 80 narrower than the window, so a width of 600 leaves it 520, with 40 free on
// either side.
GameObject& window(const std::string& name, GameObject& parent, Vec2 size, const std::string& title, Vec2 position) {
  GameObject& w = ui::rect(name, parent, {0.5f, 0.5f}, position, size);
  auto* back = w.addComponent<Image>();
  back->color = kWindow;
  back->raycastTarget = true;
  ui::image("TitleBar", w, {0.5f, 0.0f}, {0, 0}, {size.x, 12}, kGold);
  ui::label("Title", w, title, 76, {0.5f, 0.0f}, {0, 30}, {size.x - 80, 100}, kGold);
  return w;
}

Image& icon(const std::string& name, GameObject& parent, const char* iconName, Vec2 anchor, Vec2 position, Vec2 size,
            Vec4 color) {
  Image& img = ui::image(name, parent, anchor, position, size, color);
  img.sprite = icons::sprite(iconName);
  img.preserveAspect = true;
  return img;
}

Button& iconButton(const std::string& name, GameObject& parent, const char* iconName, Vec2 anchor, Vec2 position,
                   Vec2 size, Vec4 color, std::function<void()> onClick, Object* target) {
  Button& b = ui::button(name, parent, "", anchor, position, size, color, std::move(onClick), target);
  // The icon takes 62% of the button's size on both axes: a 100x100 button gets 62x62. No colour
  // is passed, so it keeps the default white.
  icon(name + "Icon", b.gameObject(), iconName, {0.5f, 0.5f}, {0, 0}, size * 0.62f);
  return b;
}

Text& coinStrip(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position) {
  GameObject& strip = ui::rect(name, parent, anchor, position, {360, 96});
  strip.addComponent<Image>()->color = kWindow;
  icon("CoinIcon", strip, "ui/coin", {0.0f, 0.5f}, {14, 0}, {76, 76}, kGold);
  // Starts at 100, past the coin that ends at 90. The "0" stands until the caller writes a balance
  // through the returned text.
  Text& t = ui::label("CoinsText", strip, "0", 60, {0.0f, 0.5f}, {100, 0}, {240, 90}, kGold);
  t.alignment = TextAnchor::MiddleLeft;
  return t;
}

}  // namespace content::garage

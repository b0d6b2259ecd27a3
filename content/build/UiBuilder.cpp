/*
 * Creates the game objects of a screen with their UI components and returns references, so that
 * callers can adjust the result. Every builder that makes an element inside a parent goes through
 * rect, directly or by way of another builder, so the change from top-left, y-down layout to the
 * engine's bottom-left, y-up one happens in one place.
 */
#include "content/build/UiBuilder.h"

#include <algorithm>

#include "content/textures/UiStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace content::ui {

GameObject& canvas(std::string name, int sortOrder, GameObject* parent) {
  GameObject& o = node(std::move(name), parent ? &parent->transform() : nullptr);
  o.layer = 5;  // "UI"
  auto* c = o.addComponent<Canvas>();
  c->sortOrder = sortOrder;
  o.addComponent<UIRect>()->stretch();
  return o;
}

GameObject& rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = node(std::move(name), parent);
  o.layer = 5;
  auto* r = o.addComponent<UIRect>();
  // Stretching needs both sides at zero or below, and then anchor and position are ignored.
  // Otherwise y is flipped: anchor {0, 0} with position {20, 80} becomes anchor {0, 1} with offset
  // {20, -80}, which is 20 right of and 80 below the parent's top-left corner.
  if (size.x <= 0.0f && size.y <= 0.0f) {
    r->stretch();
  } else {
    // Anchors count from the top-left in our screens; the rect counts from the bottom-left.
    r->place({anchor.x, 1.0f - anchor.y}, {position.x, -position.y}, size);
  }
  return o;
}

GameObject& panel(std::string name, GameObject& parent, Vec4 color, bool startActive) {
  GameObject& o = rect(std::move(name), parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* img = o.addComponent<Image>();
  img->color = color;
  img->raycastTarget = true;
  o.setActive(startActive);
  return o;
}

Image& image(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 color) {
  GameObject& o = rect(std::move(name), parent, anchor, position, size);
  auto* img = o.addComponent<Image>();
  img->color = color;
  // Plain images take no presses, so one laid over a button does not block it.
  img->raycastTarget = false;
  return *img;
}

Text& label(std::string name, GameObject& parent, std::string text, int fontSize, Vec2 anchor, Vec2 position, Vec2 size,
            Vec4 color) {
  GameObject& o = rect(std::move(name), parent, anchor, position, size);
  auto* t = o.addComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return *t;
}

Button& button(std::string name, GameObject& parent, std::string caption, Vec2 anchor, Vec2 position, Vec2 size,
               Vec4 color, std::function<void()> onClick, Object* target) {
  // The name is copied here, not moved, because the caption's name is made from it below.
  GameObject& o = rect(name, parent, anchor, position, size);
  auto* img = o.addComponent<Image>();
  img->color = color;
  img->sprite = uistyle::button(size);
  auto* b = o.addComponent<Button>();
  b->targetGraphic = Ref<Graphic>(img);
  // With a target the handler is bound to that object. Without one, whatever the handler captures
  // must stay valid for as long as the button can call it.
  if (onClick) {
    if (target)
      b->onClick.bind(*target, std::move(onClick));
    else
      b->onClick.addListener(std::move(onClick));
  }
  if (!caption.empty()) {
    // The caption fills the button and scales with its height: 80 units give 33.6, cut to a font
    // size of 33.
    Text& t = label(name + "Text", o, std::move(caption), static_cast<int>(size.y * 0.42f), {0.5f, 0.5f}, {0, 0}, size);
    t.fontStyle = Font::Style::Bold;
    t.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    // The shadow drops 3% of the height but at least 2 units, which decides for buttons lower than
    // about 67.
    t.shadowOffset = {0.0f, std::max(2.0f, size.y * 0.03f)};
  }
  return *b;
}

Image& card(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 color) {
  Image& img = image(std::move(name), parent, anchor, position, size, color);
  img.sprite = uistyle::card(size);
  return img;
}

Text& overScene(Text& text, float width) {
  text.outlineColor = {0.05f, 0.04f, 0.03f, 0.85f};
  text.outlineWidth = width;
  text.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
  // The shadow has to reach past the outline to show: a width of 3 puts it 1.8 across and 4.8
  // along y.
  text.shadowOffset = {width * 0.6f, width * 1.6f};
  return text;
}

Image& bar(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 fill) {
  image(name + "Back", parent, anchor, position, size, {0.1f, 0.1f, 0.1f, 0.8f});
  // The fill is a sibling of the back, not its child, so moving or hiding the returned image
  // leaves the back as it was. It is 8 units smaller each way, a border of 4 all round when
  // anchored at the centre. A bar of 8 units or less both ways would make rect stretch the fill
  // over the parent.
  Image& f = image(std::move(name), parent, anchor, position, size - Vec2(8.0f), fill);
  f.type = Image::Type::Filled;
  f.fillMethod = Image::FillMethod::Horizontal;
  f.setFillAmount(0.0f);
  return f;
}

Slider& slider(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
               std::function<void(float)> onChange, Object* target) {
  GameObject& o = rect(name, parent, anchor, position, size);
  auto* back = o.addComponent<Image>();
  back->color = {0.15f, 0.15f, 0.15f, 0.9f};
  // Zero size spreads the fill over the whole slider, which is then handed its rect through
  // fillRect.
  GameObject& fill = rect(name + "Fill", o, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill.addComponent<Image>()->color = {0.95f, 0.65f, 0.1f, 1.0f};
  auto* s = o.addComponent<Slider>();
  s->targetGraphic = Ref<Graphic>(back);
  s->fillRect = Ref<UIRect>(fill.getComponent<UIRect>());
  if (onChange) {
    if (target)
      s->onValueChanged.bind(*target, std::move(onChange));
    else
      s->onValueChanged.addListener(std::move(onChange));
  }
  return *s;
}

}  // namespace content::ui

#pragma once
// Builders for screen-space UI: canvases, panels, labels, buttons and bars, laid out in 1920x1080
// reference units.
#include <functional>
#include <string>

#include "content/build/Builder.h"

namespace engine {
class Text;
class Image;
class Button;
class Slider;
}  // namespace engine

namespace content::ui {

using engine::Vec2;

GameObject& canvas(std::string name, int sortOrder = 0, GameObject* parent = nullptr);
// A rect whose own point `anchor` (0..1, top-left origin) sits at the same point of its parent,
// moved by `position` (x right, y down) with the given size; size 0 stretches it over the parent.
GameObject& rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size);
// A full-parent panel with a background colour that blocks presses to what lies below.
GameObject& panel(std::string name, GameObject& parent, Vec4 color, bool startActive = false);
engine::Image& image(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 color);
engine::Text& label(std::string name, GameObject& parent, std::string text, int fontSize, Vec2 anchor, Vec2 position,
                    Vec2 size, Vec4 color = Vec4(1.0f));
// Every screen's buttons share one style: a rounded, framed face in `color`, lit from above, with a
// bold caption that casts a faint shadow.
engine::Button& button(std::string name, GameObject& parent, std::string caption, Vec2 anchor, Vec2 position, Vec2 size,
                       Vec4 color, std::function<void()> onClick, engine::Object* target = nullptr);
// A rounded card in `color` behind a panel's contents.
engine::Image& card(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 color);
// Text that sits over the scene: a dark outline of `width` canvas units and a drop shadow keep it legible.
engine::Text& overScene(engine::Text& text, float width = 3.0f);
// A horizontal bar: a dark back with a filled image in front.
engine::Image& bar(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec4 fill);
engine::Slider& slider(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                       std::function<void(float)> onChange, engine::Object* target = nullptr);

}  // namespace content::ui

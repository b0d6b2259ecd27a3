#pragma once
// The garage's look: the race screen's colours, dark see-through windows with gold titles, flat
// coloured buttons, and panels that slide and fade in and out through their animators.
#include <functional>
#include <string>

#include "content/build/PanelAnimation.h"
#include "content/build/UiBuilder.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace content::garage {

using engine::Vec2;
inline const Vec4 kGold = rgb(255, 200, 40);
inline const Vec4 kWindow = rgb(15, 20, 30, 0.9f);
inline const Vec4 kShade = rgb(5, 8, 12, 0.6f);
inline const Vec4 kGreen = rgb(40, 170, 70);
inline const Vec4 kRed = rgb(200, 50, 40);
inline const Vec4 kBlue = rgb(40, 110, 210);
inline const Vec4 kGrey = rgb(90, 90, 100);
inline const Vec4 kDark = rgb(35, 40, 52);

struct Panel {
  GameObject* root = nullptr;
  engine::Animator* animator = nullptr;
};

// A panel over the whole canvas, hidden at first, with its two animator states; `shade` (alpha 0 for
// none) dims what lies behind and takes the presses meant for it.
Panel screenPanel(const std::string& name, GameObject& canvas, const std::string& inState, const std::string& outState,
                  Vec4 shade = Vec4(0.0f), ui::Slide slide = {});
// A screen panel that the menu manager holds: `panel` and `animator` are its fields for it.
Panel menuPanel(const std::string& name, GameObject& canvas, const std::string& inState, const std::string& outState,
                engine::Ref<GameObject>& panel, engine::Ref<engine::Animator>& animator, Vec4 shade = kShade,
                ui::Slide slide = {{0, -90}});
// A centred window in a panel: a dark back and a gold title at its top.
GameObject& window(const std::string& name, GameObject& parent, Vec2 size, const std::string& title, Vec2 position = {0, 0});
// A button whose picture is an icon (see content/textures/UiIcons.h) on a coloured square.
engine::Button& iconButton(const std::string& name, GameObject& parent, const char* icon, Vec2 anchor, Vec2 position,
                           Vec2 size, Vec4 color, std::function<void()> onClick, engine::Object* target);
// An icon, tinted.
engine::Image& icon(const std::string& name, GameObject& parent, const char* icon, Vec2 anchor, Vec2 position, Vec2 size,
                    Vec4 color = Vec4(1.0f));
// A coin icon and the balance on a dark strip; answers the balance text.
engine::Text& coinStrip(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position);

}  // namespace content::garage

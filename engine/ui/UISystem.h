#pragma once
// Delivers the pointer to the UI and draws the canvases. Each frame it reads the pointer (a touch,
// or the mouse standing in for one): a press goes to the topmost raycast target under it; the
// widget that owns that target gets the press, and a click when the release comes over it again.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace engine {

class Graphic;
class InputField;
class PointerTarget;

class UISystem final : public Module {
 public:
  enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return };

  UISystem();
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The current engine's UI system, or null.
  static UISystem* current();

  void beginFrame() override;

  // One pointer sample: position in screen pixels (origin top-left) and whether it is pressed.
  void pointer(Vec2 position, bool down);
  // The pointer left the screen (a touch ended and none is down): hover ends.
  void pointerGone();
  // Keyboard input for the focused input field.
  void typeText(std::string_view chars);
  void editKey(EditKey key);

  // The topmost raycast target under a screen point, or null.
  Graphic* raycast(Vec2 position) const;
  InputField* focusedField() const;

  // Presses the first active, interactable button of that name; false (logged) when there is none.
  static bool tap(std::string_view name);

  // Appends the quads of every active canvas, in drawing order.
  void draw(std::vector<OverlayQuad>& out) const;

  // Screen pixels a press must move before a scroll view or slider takes it as a drag.
  float dragThreshold = 10.0f;

 private:
  // Reading the devices and the scripted taps (UIInput.cpp).
  void pollInput();
  void connectTaps();
  void refreshTints();
  void begin(Vec2 p);
  void move(Vec2 p);
  void end(Vec2 p);
  void hover(Vec2 p);
  void setHover(Behaviour* target);
  void focus(Behaviour* pressed);

  int overlayToken_ = 0;
  const void* tapHandlerOwner_ = nullptr;  // the input module the tap handler was given to
  bool down_ = false;
  Vec2 last_{0.0f};
  Vec2 pressStart_{0.0f};
  bool dragging_ = false;
  Ref<Behaviour> pressed_;
  Ref<Behaviour> dragged_;
  Ref<Behaviour> hovered_;
  Ref<InputField> focused_;
};

}  // namespace engine

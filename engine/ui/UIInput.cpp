// The UI's side of the input module: pointer and keyboard polling, and scripted taps.
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

void UISystem::connectTaps() {
  // Scripted "tap NAME" lines press buttons by name. The handler needs nothing of this object.
  InputSystem* input = InputSystem::current();
  if (!input || tapHandlerOwner_ == input) return;
  Input::setTapHandler([](const std::string& name) { return UISystem::tap(name); });
  tapHandlerOwner_ = input;
}

void UISystem::pollInput() {
  // Without an input module the pointer comes only through pointer() (tests drive it so).
  if (!InputSystem::current()) return;
  connectTaps();
  // Read from the module itself, not through Input: the pointer still reaches a cover that blocks
  // the game's input. The mouse's left button already arrives as finger 0.
  InputSystem* input = InputSystem::current();
  if (!input->touches().empty()) {
    const Touch t = input->touches().front();
    pointer(t.position, t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
  } else {
    if (down_) pointerGone();
    // Without a mouse (no window, or one never moved) nothing is hovered: no walk of the UI to find it.
    else if (input->mouseSeen()) pointer(input->mousePosition(), false);
  }
  if (!focusedField()) return;
  // Typed text carries backspace and enter itself.
  typeText(Input::inputString());
  constexpr std::pair<Key, EditKey> keys[] = {
      {Key::Delete, EditKey::Delete}, {Key::LeftArrow, EditKey::Left}, {Key::RightArrow, EditKey::Right}};
  for (const auto& [key, edit] : keys)
    if (Input::getKeyDown(key)) editKey(edit);
}

}  // namespace engine

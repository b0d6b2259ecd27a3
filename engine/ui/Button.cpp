/*
 * Fires a button's click event when it is interactable, and finds such buttons by object name.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

bool Button::press() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

Button* Button::findActiveByName(std::string_view name, const std::function<bool(const Button&)>& accept) {
  Button* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    // The walk is not stopped by a match; later visits return here, which keeps the first button
    // found.
    if (found || o.name != name) return;
    for (Button* b : o.getComponents<Button>())
      if (b->isInteractable() && (!accept || accept(*b))) {
        found = b;
        return;
      }
  });
  return found;
}

}  // namespace engine

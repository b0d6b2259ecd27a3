#pragma once
// A pressable widget: a click (press and release over it) fires onClick while it is interactable.
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;

class Button final : public Selectable {
 public:
  Event<> onClick;

  // The image the button shows (its target graphic), whose colour game code reads and writes.
  Image* image() const;

  // Fires onClick when the button is active and interactable; answers whether it fired.
  bool press();
  void onPointerClick(const PointerEvent&) override { press(); }

  // The first active, interactable button of that object name, in scene and hierarchy order, that
  // `accept` (when given) takes.
  static Button* findActiveByName(std::string_view name, const std::function<bool(const Button&)>& accept = {});
};

}  // namespace engine

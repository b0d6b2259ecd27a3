#pragma once
// Small helpers for scene references that may be unset or gone.
#include "engine/core/GameObject.h"

// Switches the object on or off when the reference still holds one.
inline void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

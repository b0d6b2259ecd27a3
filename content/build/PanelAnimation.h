#pragma once
// Animator states that bring a UI panel in and take it out: it slides from an offset and fades in
// through a canvas group on its root, and goes back the same way.
#include <string>

#include "content/build/Builder.h"

namespace engine {
class Animator;
}

namespace content::ui {

struct Slide {
  engine::Vec2 from{0.0f, -120.0f};  // where the panel comes in from, canvas units (y up)
  float inSeconds = 0.35f;
  float outSeconds = 0.2f;
};

// Adds a canvas group to `panel` (if it has none) and an animator with the two states.
engine::Animator& panelAnimator(GameObject& panel, const std::string& inState, const std::string& outState,
                                Slide slide = {});
// Adds another pair of states to an animator made by panelAnimator.
void addPanelStates(engine::Animator& animator, const std::string& inState, const std::string& outState,
                    Slide slide = {});
// A short shake from side to side, for a refusal ("not enough coins").
void addShakeState(engine::Animator& animator, const std::string& state, float amplitude = 24.0f);

}  // namespace content::ui

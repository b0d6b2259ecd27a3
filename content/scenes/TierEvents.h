#pragma once
// A scene's tier evaluator: one event for each graphics tier, of which the stored tier's fires when
// the evaluator's object wakes.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace content::scenes {

// onTier[i] is the event of the tier of quality level i; each is bound to `target` and skipped once
// it is gone.
engine::GameObject& buildTierEvaluator(std::string name, engine::Object& target,
                                       const std::array<std::function<void()>, 3>& onTier,
                                       engine::Transform* parent = nullptr);

}  // namespace content::scenes

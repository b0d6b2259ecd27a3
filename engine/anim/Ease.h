#pragma once
// Easing curves: each maps progress 0..1 to an eased 0..1 (back and elastic overshoot on the way).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
};

// t is clamped to 0..1 first, so the ends are exact: evaluate(e, 0) == 0 and evaluate(e, 1) == 1.
float evaluate(Ease ease, float t);

}  // namespace engine

#pragma once
// The garage's two coin-text forms and the counter that counts a coin text up.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

// The balance form: one decimal and K, M or B from a thousand on (1500 reads "1.5K").
std::string balanceText(int coins);
// The counter form: no decimals and K, M, B or T from a thousand on (1500 reads "2K").
std::string counterText(float value);

// Counts `text` from `startFrom` up to `targetVal` after `delayTime` s: each frame by a share of the
// target worked out from the first frame's step, so the whole count takes `duration` s from 0 (less
// from higher up), with a coin tick each frame. It ends on the target's own text.
engine::Routine countUp(float delayTime, float startFrom, float targetVal, float duration, engine::Ref<engine::Text> text,
                        std::function<std::string(float)> format);

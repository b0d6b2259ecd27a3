#include "frontend/CoinText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "frontend/SoundManager.h"

using namespace engine;

namespace {
struct Step {
  double size;
  const char* suffix;
};
}  // namespace

std::string balanceText(int coins) {
  static const Step steps[] = {{1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
  for (const Step& s : steps) {
    if (coins < s.size) continue;
    // The quotient is a float; its one decimal rounds half away from zero.
    const float quotient = static_cast<float>(coins) / static_cast<float>(s.size);
    const long long tenths = std::llround(static_cast<double>(quotient) * 10.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%lld%s", tenths / 10, tenths % 10, s.suffix);
    return buf;
  }
  return std::to_string(coins);
}

std::string counterText(float value) {
  if (!std::isfinite(value)) return "0";
  static const Step steps[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
  // In single precision throughout, as the counters count: 1e12 as a float is a trillion here.
  for (const Step& s : steps) {
    const float size = static_cast<float>(s.size);
    if (value >= size) return std::to_string(std::llround(value / size)) + s.suffix;
  }
  return std::to_string(std::llround(std::max(value, -1e15f)));
}

Routine countUp(float delayTime, float startFrom, float targetVal, float duration, Ref<Text> text,
                std::function<std::string(float)> format) {
  co_await Seconds(delayTime);
  float current = startFrom;
  float step = targetVal * Time::deltaTime() / duration;
  if (!(step >= 1.0f)) step = 1.0f;  // also a zero or broken duration
  while (targetVal > current) {
    current = std::clamp(current + step, 0.0f, std::max(targetVal, 0.0f));
    if (text) text->text = format(current);
    playClip(ClipName::CountingCoinSound);
    co_await NextFrame();
  }
  if (text) text->text = format(targetVal);
}

/*
 * Sends a script's commands to the input system as the real clock passes their times. Each frame
 * first releases the keys pressed last frame, then moves the swipes under way, then runs the
 * commands now due. Keys and swipes go through the event queue, while taps, axis holds and
 * screenshots call the input system directly.
 */
#include "engine/input/ScriptPlayer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
constexpr Vec2 kReference{1920.0f, 1080.0f};
}

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {}

Vec2 ScriptPlayer::toScreen(Vec2 reference, const InputSystem& input) const {
  // Scales each axis by itself: on a 1280x720 screen (960,540) becomes (640,360).
  return reference * (input.screenSize() / kReference);
}

void ScriptPlayer::beginFrame() {
  Engine& engine = Engine::current();
  InputSystem* input = engine.module<InputSystem>();
  if (!input) {
    if (!warnedNoInput_) Log::error("Input script: the engine has no input system");
    warnedNoInput_ = true;
    return;
  }
  const double now = engine.realtime();
  for (Key k : releases_) input->injectKey(k, false);
  releases_.clear();
  // Runs before new commands, so a swipe that ends now lets go of the button before another
  // presses it.
  advanceSwipes(*input, now);
  while (next_ < script_.commands.size() && script_.commands[next_].at <= now) run(script_.commands[next_++], *input, now);
}

void ScriptPlayer::run(const ScriptCommand& c, InputSystem& input, double now) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Tap: input.tap(c.name); break;
    case Kind::Axis: input.setAxisOverride(c.name, c.value); break;
    case Kind::KeyDown: input.injectKey(c.key, true); break;
    case Kind::KeyUp: input.injectKey(c.key, false); break;
    case Kind::KeyPress:
      input.injectKey(c.key, true);
      releases_.push_back(c.key);
      break;
    case Kind::Swipe:
      // The move goes first because the touch begins wherever the mouse already is.
      input.injectMouseMove(toScreen(c.from, input));
      input.injectMouseButton(0, true);
      // Timed from now rather than c.at, so a swipe started late still lasts its full duration.
      swipes_.push_back({c.from, c.to, now, c.duration});
      break;
    case Kind::Screenshot: input.screenshot(c.name); break;
    case Kind::Quit:
      Log::info("Input script: quit at line " + std::to_string(c.line));
      Application::quit();
      break;
  }
}

void ScriptPlayer::advanceSwipes(InputSystem& input, double now) {
  std::erase_if(swipes_, [&](const Swipe& s) {
    // For 800 to 600 over 0.2 s, 0.05 s in gives t = 0.25 and x = 750. A duration of 0 jumps to
    // the end on the next frame.
    const double t = s.duration > 0 ? (now - s.start) / s.duration : 1.0;
    if (t <= 0) return false;
    const float k = t >= 1 ? 1.0f : static_cast<float>(t);
    input.injectMouseMove(toScreen(s.from + (s.to - s.from) * k, input));
    if (t < 1) return false;
    input.injectMouseButton(0, false);
    return true;
  });
}

}  // namespace engine

#pragma once
// Plays an input script against the engine's real clock, feeding the input system: add it to the
// engine after the InputSystem. Its events take effect from the next frame's input.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputSystem;

class ScriptPlayer final : public Module {
 public:
  explicit ScriptPlayer(InputScript script);

  void beginFrame() override;
  bool finished() const { return next_ >= script_.commands.size() && swipes_.empty() && releases_.empty(); }

 private:
  struct Swipe {
    Vec2 from, to;
    double start;
    float duration;
  };
  void run(const ScriptCommand& c, InputSystem& input, double now);
  void advanceSwipes(InputSystem& input, double now);
  Vec2 toScreen(Vec2 reference, const InputSystem& input) const;

  InputScript script_;
  std::size_t next_ = 0;
  std::vector<Swipe> swipes_;
  std::vector<Key> releases_;  // keys pressed last frame by "key press"
  bool warnedNoInput_ = false;
};

}  // namespace engine

#pragma once
// One animated value from `from` to `to` over `duration` after `delay`, eased, with loops that restart
// or go back and forth. It plays when switched on (autoPlay) and stays at its end once complete.
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/anim/TintTargets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class TweenProperty {
  Position,       // world position
  LocalPosition,
  Rotation,       // local Euler angles, degrees
  Scale,          // local scale
  Value,          // a float through `setter`
  Color,          // colour of the tintables on the object and its children
  Alpha,          // alpha of those tintables; each keeps its own red, green and blue
};

enum class LoopType { Restart, Yoyo };

class Tween : public Behaviour {
 public:
  TweenProperty property = TweenProperty::LocalPosition;
  Vec4 from{0.0f};  // xyz for vectors, x for values and alpha, rgba for colour
  Vec4 to{0.0f};
  std::function<void(float)> setter;  // for TweenProperty::Value

  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // runs in all; -1 repeats forever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool ignoreTimeScale = false;
  bool includeChildren = true;  // for colour and alpha (off under a canvas group, which fades its branch)

  // Raised once, when the last run ends (never for endless loops).
  Event<> onComplete;
  // Raised at the end of every run.
  Event<> onStepComplete;

  void play();
  void pause();
  // From the beginning, delay included, and playing.
  void restart();
  bool isPlaying() const { return playing_; }
  bool isComplete() const { return complete_; }
  int completedLoops() const { return runs_; }
  float elapsed() const { return elapsed_; }
  // Eased position 0..1 of the current run (back and elastic may leave that range).
  float position() const;

  // Moves the tween on by dt seconds (onFrame does this with the frame's step).
  void advance(float dt);

  void onEnable() override;
  void onFrame() override;

 private:
  void apply();
  void collectTints();

  float elapsed_ = 0.0f;  // into the current run, delay first
  int runs_ = 0;
  bool playing_ = false;
  bool complete_ = false;
  bool tintsCollected_ = false;
  TintTargets tints_;
};

}  // namespace engine

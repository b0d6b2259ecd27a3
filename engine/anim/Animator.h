#pragma once
// Plays named states: each a clip of tracks on this object and its descendants. Playing a state
// restarts it from 0 and applies its first frame at once; a clip loops or holds its last frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TintTargets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  bool useUnscaledTime = false;  // menus keep animating at time scale 0
  std::string defaultState;      // played when the animator is switched on, if set

  void addState(AnimationClip clip);
  bool hasState(std::string_view name) const;
  // An unknown state is logged as a warning and changes nothing.
  void play(std::string_view state);
  void stop() { playing_ = false; }

  bool isPlaying() const { return playing_; }
  const std::string& currentState() const { return current_; }
  float time() const { return time_; }
  // 0..1 through the clip (1 for an empty clip).
  float normalizedTime() const;

  // The event that a clip's animation events of this name fire.
  Event<>& event(const std::string& name) { return events_[name]; }

  // Moves the current state on by dt seconds (onFrame does this with the frame's step).
  void advance(float dt);

  void onEnable() override;
  void onFrame() override;

 private:
  struct Bound {  // a track's resolved target
    Ref<GameObject> object;
    TintTargets tints;
  };
  const AnimationClip* clip() const;
  void bind();
  Bound bindPath(const std::string& path, bool tints, bool includeChildren);
  void sample(float t);
  void fireEvents(float from, float to);
  void fire(const std::string& name);

  std::map<std::string, AnimationClip, std::less<>> states_;
  std::map<std::string, Event<>, std::less<>> events_;
  std::string current_;
  float time_ = 0.0f;
  bool playing_ = false;
  unsigned plays_ = 0;  // counts play() calls, so a step notices a state played from an event
  std::vector<Bound> vectors_, floats_, colors_, alphas_, activations_;
};

}  // namespace engine

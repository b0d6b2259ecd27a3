#pragma once
// A sequence over time: activation clips that switch objects on and off, clips that drive anything
// through a callback, and signal markers that raise their events at set times. It plays when its
// object is switched on (playOnAwake) and either holds its last frame or stops at the end.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

enum class TimelineWrap { Hold, None, Loop };
// What an activation track leaves its object as when the timeline stops.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimeSpan {
  float start = 0.0f;
  float duration = 0.0f;
  float end() const { return start + duration; }
};

struct ActivationTrackClips {
  Ref<GameObject> target;
  std::vector<TimeSpan> clips;  // the object is on inside any of them, off outside
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;
  bool activeBefore = false;  // state when the timeline started, for Revert
};

// `evaluate` gets the time inside the clip (0..duration) while the timeline is inside it.
struct ControlClip {
  TimeSpan span;
  std::function<void(float)> evaluate;
};

struct SignalMarker {
  float time = 0.0f;
  Event<> signal;
};

class Timeline : public Behaviour {
 public:
  bool playOnAwake = true;
  bool ignoreTimeScale = false;
  TimelineWrap wrapMode = TimelineWrap::None;
  float durationOverride = -1.0f;  // below 0: the end of the last clip or marker

  // Raised when the timeline stops: by stop(), at the end with wrap None, or when switched off.
  Event<> onStopped;

  ActivationTrackClips& addActivationTrack(GameObject& target, std::vector<TimeSpan> clips,
                                           PostPlayback post = PostPlayback::LeaveAsIs);
  ControlClip& addControlClip(TimeSpan span, std::function<void(float)> evaluate);
  // The returned marker stays valid for the timeline's life; bind its signal.
  SignalMarker& addSignal(float time);

  void play();
  void pause() { playing_ = false; }
  void stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  // Jumps without raising the signals in between.
  void setTime(float t);
  float duration() const;

  // Moves the timeline on by dt seconds (onFrame does this with the frame's step).
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void evaluate();
  void fireSignals(float from, float to);

  std::deque<ActivationTrackClips> activations_;
  std::deque<ControlClip> controls_;
  std::deque<SignalMarker> signals_;  // deques: references handed out stay valid as more are added
  float time_ = 0.0f;
  bool playing_ = false;
  bool started_ = false;  // play() ran since the last stop
};

}  // namespace engine

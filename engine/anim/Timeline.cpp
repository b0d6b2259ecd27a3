/*
 * Plays activation clips, callback clips and signals against one clock. Two flags describe its
 * state: started_ lasts from play() to stop(), while playing_ is also cleared by a pause, so
 * play() can tell a fresh start from a resume. Each step sets the time, evaluates the clips for it
 * and then raises the signals passed, so listeners find the objects already switched. Listeners
 * may pause or stop the timeline, which is why the flags are read again after signals.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/StepTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
constexpr int kMaxWrapsPerStep = 64;

bool validSpan(const TimeSpan& s) { return std::isfinite(s.start) && std::isfinite(s.duration) && s.duration >= 0.0f; }
}  // namespace

ActivationTrackClips& Timeline::addActivationTrack(GameObject& target, std::vector<TimeSpan> clips, PostPlayback post) {
  std::erase_if(clips, [&](const TimeSpan& s) {
    if (validSpan(s)) return false;
    Log::warning("Timeline on " + gameObject().name + ": activation clip with a bad time ignored");
    return true;
  });
  activations_.push_back({Ref<GameObject>(&target), std::move(clips), post, target.activeSelf()});
  return activations_.back();
}

ControlClip& Timeline::addControlClip(TimeSpan span, std::function<void(float)> evaluate) {
  if (!validSpan(span)) {
    Log::warning("Timeline on " + gameObject().name + ": control clip with a bad time ignored");
    // The caller still gets a valid reference, to a clip with no callback that evaluate() skips.
    controls_.push_back({});
    return controls_.back();
  }
  controls_.push_back({span, std::move(evaluate)});
  return controls_.back();
}

SignalMarker& Timeline::addSignal(float time) {
  if (!std::isfinite(time)) {
    Log::warning("Timeline on " + gameObject().name + ": signal with a bad time put at 0");
    time = 0.0f;
  }
  signals_.emplace_back();
  signals_.back().time = time;
  return signals_.back();
}

float Timeline::duration() const {
  if (durationOverride >= 0.0f) return durationOverride;
  float end = 0.0f;
  for (const auto& a : activations_)
    for (const auto& c : a.clips) end = std::max(end, c.end());
  for (const auto& c : controls_) end = std::max(end, c.span.end());
  for (const auto& s : signals_) end = std::max(end, s.time);
  return end;
}

void Timeline::onEnable() {
  if (playOnAwake) play();
}

void Timeline::onDisable() {
  if (started_) stop();
}

void Timeline::onFrame() { advance(animationDelta(ignoreTimeScale)); }

void Timeline::play() {
  if (!started_) {
    // Revert needs the state from before evaluate() switches anything.
    for (auto& a : activations_)
      if (a.target) a.activeBefore = a.target->activeSelf();
    time_ = 0.0f;
    started_ = true;
    playing_ = true;
    evaluate();
    // Raises signals at 0 here; the first step's window leaves out its lower end, so it does not
    // repeat them.
    fireSignals(kBeforeStart, 0.0f);
    return;
  }
  playing_ = true;  // resumes after pause()
}

void Timeline::stop() {
  if (!started_) return;
  // The flags are cleared first, so a stop() reached again through the switching below or a
  // listener returns at once.
  started_ = false;
  playing_ = false;
  time_ = 0.0f;
  for (auto& a : activations_) {
    GameObject* o = a.target.get();
    if (!o) continue;
    switch (a.postPlayback) {
      case PostPlayback::LeaveAsIs: break;
      case PostPlayback::Active: o->setActive(true); break;
      case PostPlayback::Inactive: o->setActive(false); break;
      case PostPlayback::Revert: o->setActive(a.activeBefore); break;
    }
  }
  onStopped.invoke();
}

void Timeline::setTime(float t) {
  if (!std::isfinite(t)) return;
  // On a timeline that has not started this only shows the frame, since play() begins again from
  // 0.
  time_ = std::clamp(t, 0.0f, duration());
  evaluate();
}

void Timeline::advance(float dt) {
  if (!playing_ || !(dt >= 0.0f) || !std::isfinite(dt)) return;
  const float len = duration();
  float from = time_;
  float to = time_ + dt;
  if (wrapMode == TimelineWrap::Loop && len > 0.0f) {
    // With length 2, time 1.5 and a step of 1, signals fire for (1.5, 2] and then up to 0.5. Clips
    // are evaluated once, at the final time, not on each lap.
    for (int wraps = 0; to >= len && wraps < kMaxWrapsPerStep; ++wraps) {
      fireSignals(from, len);
      if (!playing_) return;  // a signal stopped or paused it
      to -= len;
      from = kBeforeStart;
    }
    to = std::fmod(to, len);
  } else if (to >= len) {
    time_ = len;
    evaluate();
    fireSignals(from, len);
    // With Hold the timeline stays playing at its end, and later steps raise nothing because their
    // window (len, len] is empty.
    if (wrapMode == TimelineWrap::None && started_) stop();
    return;
  }
  time_ = to;
  evaluate();
  fireSignals(from, to);
}

void Timeline::evaluate() {
  // Holding the last frame keeps a clip that runs to the very end switched on.
  const float len = duration();
  const bool atEnd = time_ >= len;
  for (const auto& a : activations_) {
    GameObject* o = a.target.get();
    if (!o || o == &gameObject()) continue;  // switching itself off would end the timeline
    bool on = std::any_of(a.clips.begin(), a.clips.end(),
                          [&](const TimeSpan& s) {
                            // A span leaves out its end, so of two back-to-back clips only the
                            // second is on at the join. In a timeline of length 3, a clip from 1
                            // to 3 stays on at 3 through the atEnd case.
                            return time_ >= s.start && (time_ < s.end() || (atEnd && s.end() >= len && s.duration > 0.0f));
                          });
    if (o->activeSelf() != on) o->setActive(on);
  }
  // Unlike activation spans, these include their end, where the callback gets the full duration.
  for (const auto& c : controls_)
    if (c.evaluate && time_ >= c.span.start && time_ <= c.span.end()) c.evaluate(time_ - c.span.start);
}

void Timeline::fireSignals(float from, float to) {
  // Markers are read by index: a listener may add more.
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    const float t = signals_[i].time;
    // Signals due in one step fire in the order they were added, not by time. A pause does not
    // hold back the rest; a stop does.
    if (t > from && t <= to) signals_[i].signal.invoke();
    if (!started_) return;  // stopped by a listener
  }
}

}  // namespace engine

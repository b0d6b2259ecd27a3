/*
 * Runs one clip at a time on its own object and the children below it. Playing a state resolves
 * the clip's track paths to targets and writes the first frame; each later step moves the time,
 * fires the events it passed and then samples the tracks. The resolved targets sit in lists
 * parallel to the clip's tracks, so they must be rebuilt whenever the current clip changes. A
 * receiver may play another state in the middle of a step, and the play counter lets that step
 * notice and leave the new state alone.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>

#include "engine/anim/StepTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Event windows leave out their lower end, so a window starting at 0 would miss an event at 0.
constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
constexpr int kMaxWrapsPerStep = 64;  // a huge step on a tiny looping clip must not spin

void writeVector(GameObject& o, VectorProperty p, Vec3 v) {
  switch (p) {
    case VectorProperty::LocalPosition: o.transform().setLocalPosition(v); break;
    case VectorProperty::LocalScale: o.transform().setLocalScale(v); break;
    case VectorProperty::LocalEulerAngles: o.transform().setLocalEulerAngles(v); break;
  }
}
}  // namespace

void Animator::addState(AnimationClip clip) {
  std::string name = clip.name;
  const bool replacesCurrent = name == current_;
  states_.insert_or_assign(std::move(name), std::move(clip));
  if (replacesCurrent) bind();  // the bound targets must match the new clip's tracks
}

bool Animator::hasState(std::string_view name) const { return states_.find(name) != states_.end(); }

const AnimationClip* Animator::clip() const {
  auto it = states_.find(current_);
  return it == states_.end() ? nullptr : &it->second;
}

void Animator::play(std::string_view state) {
  if (!hasState(state)) {
    Log::warning(std::string("Animator on ") + gameObject().name + ": no state named \"" + std::string(state) + "\"");
    return;
  }
  current_ = std::string(state);
  ++plays_;
  time_ = 0.0f;
  playing_ = true;
  bind();
  sample(0.0f);
}

float Animator::normalizedTime() const {
  const AnimationClip* c = clip();
  if (!c) return 0.0f;
  float len = c->duration();
  return len > 0.0f ? time_ / len : 1.0f;
}

void Animator::onEnable() {
  // A clip still under way when the animator was switched off is not restarted; after a finished
  // or stopped one the default state plays.
  if (!defaultState.empty() && !playing_) play(defaultState);
}

void Animator::onFrame() { advance(animationDelta(useUnscaledTime)); }

void Animator::advance(float dt) {
  const AnimationClip* c = clip();
  if (!playing_ || !c) return;
  float step = dt * speed;
  // The negated test catches NaN as well as negative steps; the state then holds its time.
  if (!(step >= 0.0f) || !std::isfinite(step)) step = 0.0f;
  float len = c->duration();
  // Events at 0 fire on the first step after play, together with everything up to the new time.
  const unsigned play = plays_;
  float from = time_ > 0.0f ? time_ : kBeforeStart;
  float to = time_ + step;
  if (c->loop && len > 0.0f) {
    // With length 1, time 0.9 and a step of 1.3, events fire for (0.9, 1], then for a whole lap,
    // then up to 0.2. Past the wrap limit the remaining whole laps are dropped without their
    // events.
    for (int wraps = 0; to >= len; ++wraps) {
      if (wraps == kMaxWrapsPerStep) {
        to = std::fmod(to, len);
        break;
      }
      fireEvents(from, len);
      // An event played a state; that one has already applied its own first frame.
      if (plays_ != play) return;
      to -= len;
      from = kBeforeStart;
    }
  } else if (to >= len) {
    to = len;
    playing_ = false;
  }
  // The time and the playing flag are settled before the events fire; set afterwards, they would
  // overwrite what a receiver's play() has just put there.
  time_ = to;
  fireEvents(from, to);
  if (plays_ == play) sample(time_);
}

Animator::Bound Animator::bindPath(const std::string& path, bool tints, bool includeChildren) {
  Bound b;
  Transform* t = path.empty() ? &transform() : transform().find(path);
  if (!t) {
    Log::warning("Animator on " + gameObject().name + ": state \"" + current_ + "\" has no child \"" + path + "\"");
    // The empty entry still takes its place in the list, so later tracks keep their index.
    return b;
  }
  b.object = Ref<GameObject>(&t->gameObject());
  if (tints) b.tints.collect(t->gameObject(), includeChildren);
  return b;
}

// Paths are resolved only here, so a child added or renamed later is not picked up until the next
// bind.
void Animator::bind() {
  const AnimationClip* c = clip();
  vectors_.clear();
  floats_.clear();
  colors_.clear();
  alphas_.clear();
  activations_.clear();
  if (!c) return;
  for (const auto& t : c->vectors) vectors_.push_back(bindPath(t.path, false, false));
  for (const auto& t : c->floats) floats_.push_back(bindPath(t.path, false, false));
  for (const auto& t : c->colors) colors_.push_back(bindPath(t.path, true, t.includeChildren));
  for (const auto& t : c->alphas) alphas_.push_back(bindPath(t.path, true, t.includeChildren));
  for (const auto& t : c->activations) activations_.push_back(bindPath(t.path, false, false));
}

void Animator::sample(float t) {
  const AnimationClip* c = clip();
  if (!c) return;
  for (std::size_t i = 0; i < c->vectors.size(); ++i) {
    GameObject* o = vectors_[i].object.get();
    if (!o) continue;
    const auto& tr = c->vectors[i];
    Vec3 v = tr.curve.sample(t);
    if (tr.setter) tr.setter(*o, v);
    else writeVector(*o, tr.property, v);
  }
  for (std::size_t i = 0; i < c->floats.size(); ++i)
    if (GameObject* o = floats_[i].object.get(); o && c->floats[i].setter) c->floats[i].setter(*o, c->floats[i].curve.sample(t));
  for (std::size_t i = 0; i < c->colors.size(); ++i) colors_[i].tints.setColor(c->colors[i].curve.sample(t));
  for (std::size_t i = 0; i < c->alphas.size(); ++i) alphas_[i].tints.setAlpha(c->alphas[i].curve.sample(t));
  for (std::size_t i = 0; i < c->activations.size(); ++i) {
    GameObject* o = activations_[i].object.get();
    // The animator's own object is never switched by its own track: that would stop the animator.
    if (!o || o == &gameObject()) continue;
    bool on = c->activations[i].active.sample(t);
    if (o->activeSelf() != on) o->setActive(on);
  }
}

void Animator::fireEvents(float from, float to) {
  const AnimationClip* c = clip();
  if (!c || c->events.empty()) return;
  // Copy: a receiver may play another state, which replaces the clip being read.
  std::vector<AnimationEvent> due;
  // The window is (from, to], so an event at 0.4 fires in the step from 0.2 to 0.4 and not again
  // in the one from 0.4 to 0.6. Events due together fire in the clip's list order, not by time.
  for (const auto& e : c->events)
    if (e.time > from && e.time <= to) due.push_back(e);
  const unsigned play = plays_;
  for (const auto& e : due) {
    fire(e.name);
    if (plays_ != play) break;
  }
}

// An entry in events_ takes the event alone, and event() creates one just by being asked for the
// name. Only without an entry are the object's behaviours tried, and all that know the name are
// called.
void Animator::fire(const std::string& name) {
  if (auto it = events_.find(name); it != events_.end()) {
    it->second.invoke();
    return;
  }
  bool called = false;
  for (Behaviour* b : gameObject().getComponents<Behaviour>())
    if (b->hasCall(name)) {
      b->callByName(name);
      called = true;
    }
  if (!called) Log::warning("Animator on " + gameObject().name + ": nothing receives the event \"" + name + "\"");
}

}  // namespace engine

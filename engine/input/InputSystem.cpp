/*
 * Gathers input events in a queue and, once a frame, turns them into the state that queries read
 * until the next frame. The inject methods drop bad values and only append to the queue.
 * beginFrame clears the one-frame flags, ages the touches, applies the queue in order, then works
 * out touch movement and steps the axes. The left mouse button feeds the same touch code as real
 * fingers, as finger 0. Axis overrides, screen axis values and the script handlers bypass the
 * queue and are set directly.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Each branch puts the high bits in a lead byte and six bits in each following byte: U+00E9
// becomes C3 A9. Values from 0x110000 up add nothing.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

InputSystem::InputSystem() : axes_(Axis::defaults()) {}

// The window may already be gone (the renderer can shut down first), so it is not touched; our
// callbacks stay on it and find no input system.
InputSystem::~InputSystem() { forgetWindow(); }

InputSystem* InputSystem::current() { return Engine::current().module<InputSystem>(); }

void InputSystem::setScreenSize(int width, int height) {
  // A rejected size leaves the previous one in place, so the screen size stays at least 1x1 for
  // the scaling that uses it.
  if (width < 1 || height < 1) {
    Log::warning("Input: ignoring screen size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

void InputSystem::injectKey(Key key, bool down) {
  // apply() indexes the key arrays without checking, so invalid keys have to be stopped here.
  if (!valid(key)) return;
  queue_.push_back({Event::Kind::Key, static_cast<int>(key), down});
}

void InputSystem::injectChar(char32_t c) { queue_.push_back({Event::Kind::Char, static_cast<int>(c)}); }

void InputSystem::injectMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  queue_.push_back({Event::Kind::MouseButton, button, down});
}

void InputSystem::injectMouseMove(Vec2 position) {
  if (!finite(position)) return;
  // The 0, false and Moved only fill the fields that come before the position; apply() does not
  // read them for a mouse move.
  queue_.push_back({Event::Kind::MouseMove, 0, false, TouchPhase::Moved, position});
}

void InputSystem::injectScroll(Vec2 delta) {
  if (!finite(delta)) return;
  queue_.push_back({Event::Kind::Scroll, 0, false, TouchPhase::Moved, delta});
}

void InputSystem::injectTouch(int fingerId, TouchPhase phase, Vec2 position) {
  if (!finite(position)) return;
  // Finger 0 is the mouse's.
  if (fingerId < 1) {
    Log::warning("Input: touch finger ids start at 1; ignoring " + std::to_string(fingerId));
    return;
  }
  queue_.push_back({Event::Kind::Touch, fingerId, false, phase, position});
}

bool InputSystem::mouseButton(int b) const { return b >= 0 && b < kMouseButtons && buttons_[static_cast<std::size_t>(b)]; }
bool InputSystem::mouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtons && buttonsDown_[static_cast<std::size_t>(b)];
}
bool InputSystem::mouseButtonUp(int b) const {
  return b >= 0 && b < kMouseButtons && buttonsUp_[static_cast<std::size_t>(b)];
}

void InputSystem::beginFrame() {
  down_.fill(false);
  up_.fill(false);
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  scroll_ = {0, 0};
  typed_.clear();
  // This has to run before the events, since it records where each finger stood at the end of last
  // frame, from which this frame's movement is measured.
  startFrameTouches();
  // Events queued while applying (none today) wait for the next frame.
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& e : events) apply(e);
  finishFrameTouches();
  // Axes come last so that they see the keys as this frame's events left them. Without a current
  // engine the step is 0.
  updateAxes(Engine::hasCurrent() ? Engine::current().unscaledDeltaTime() : 0.0f);
}

void InputSystem::apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key: {
      const auto i = static_cast<std::size_t>(e.code);
      // Comparing with held_ makes repeated downs count once. A down and an up in the same frame
      // set both down_ and up_ and leave held_ false, so a quick press is still seen by keyDown.
      if (e.down && !held_[i]) {
        down_[i] = true;
        if (static_cast<Key>(e.code) == Key::Backspace) typed_ += '\b';
        if (static_cast<Key>(e.code) == Key::Return) typed_ += '\n';
      }
      if (!e.down && held_[i]) up_[i] = true;
      held_[i] = e.down;
      break;
    }
    case Event::Kind::Char: appendUtf8(typed_, static_cast<char32_t>(e.code)); break;
    case Event::Kind::MouseButton: {
      mouseSeen_ = true;
      const auto i = static_cast<std::size_t>(e.code);
      if (e.down && !buttons_[i]) buttonsDown_[i] = true;
      if (!e.down && buttons_[i]) buttonsUp_[i] = true;
      // This must compare against buttons_ before the line below updates it, or finger 0 would
      // never begin or end. The touch starts at the last known mouse position.
      if (i == 0 && e.down != buttons_[i]) applyTouch(0, e.down ? TouchPhase::Began : TouchPhase::Ended, mouse_);
      buttons_[i] = e.down;
      break;
    }
    case Event::Kind::MouseMove:
      mouseSeen_ = true;
      mouse_ = e.v;
      // Only a drag with the left button down counts as a moving finger; a hovering mouse makes no
      // touch.
      if (buttons_[0]) applyTouch(0, TouchPhase::Moved, mouse_);
      break;
    case Event::Kind::Scroll: scroll_ += e.v; break;
    case Event::Kind::Touch: applyTouch(e.code, e.phase, e.v); break;
  }
}

void InputSystem::startFrameTouches() {
  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    const TouchPhase p = f.touch.phase;
    // A touch stays listed for the whole frame in which it ended, so the game can read that phase,
    // and is removed from both the map and the order list here.
    if ((p == TouchPhase::Ended || p == TouchPhase::Canceled) && !f.endPending) {
      std::erase(fingerOrder_, it->first);
      it = fingers_.erase(it);
      continue;
    }
    f.framePosition = f.touch.position;
    f.touch.phase = f.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
    f.endPending = false;
    ++it;
  }
}

// Advances one finger's phase: Began, then Moved or Stationary, then Ended or Canceled. A finger
// that begins and lifts in one frame reads Began in that frame and Ended in the next, through
// endPending.
void InputSystem::applyTouch(int finger, TouchPhase phase, Vec2 position) {
  auto it = fingers_.find(finger);
  if (phase == TouchPhase::Began) {
    if (it != fingers_.end()) return;  // already down
    Finger f;
    f.touch = {finger, position, {0, 0}, TouchPhase::Began};
    f.framePosition = position;
    fingers_.emplace(finger, f);
    fingerOrder_.push_back(finger);
    return;
  }
  if (it == fingers_.end()) return;  // a move or end of a finger that never began
  Touch& t = it->second.touch;
  // The finger stays in the map until the next frame starts, so later events for it in this frame
  // must not revive it.
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
  t.position = position;
  const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  if (t.phase == TouchPhase::Began) {
    // Keep the begin visible for one frame; a touch that also ended now ends next frame.
    if (ending) it->second.endPending = true;
    return;
  }
  t.phase = ending ? phase : TouchPhase::Moved;
}

// Publishes the touches in the order they began. Several moves in a frame merge into one delta:
// from x 10 to 14 and back to 12 gives 2, and a return to 10 gives Stationary. fingerOrder_ and
// fingers_ must hold the same ids, or at() throws.
void InputSystem::finishFrameTouches() {
  touches_.clear();
  for (int id : fingerOrder_) {
    Finger& f = fingers_.at(id);
    f.touch.deltaPosition = f.touch.position - f.framePosition;
    if (f.touch.phase == TouchPhase::Moved && f.touch.deltaPosition == Vec2{0, 0}) f.touch.phase = TouchPhase::Stationary;
    touches_.push_back(f.touch);
  }
}

Axis* InputSystem::axis(std::string_view name) {
  for (Axis& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

const Axis* InputSystem::readAxis(std::string_view name) {
  const Axis* a = axis(name);
  // emplace reports true only the first time a name is inserted, which limits the error to one per
  // name.
  if (!a && unknownAxes_.emplace(name).second) Log::error("Input axis '" + std::string(name) + "' is not set up");
  return a;
}

void InputSystem::updateAxes(float dt) {
  for (Axis& a : axes_) {
    auto anyHeld = [&](const std::vector<Key>& keys) {
      return std::any_of(keys.begin(), keys.end(), [&](Key k) { return key(k); });
    };
    // Opposite keys held together cancel to 0. The on-screen value is then added and the sum
    // clamped: a positive key with -0.5 on screen gives 0.5, and with 1 on screen still gives 1.
    const float keys = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
    a.update(std::clamp(keys + a.screen, -1.0f, 1.0f), dt);
  }
}

void InputSystem::setAxisOverride(std::string_view name, float value) {
  Axis* a = axis(name);
  if (!a) {
    Log::warning("Input: no axis '" + std::string(name) + "' to hold");
    return;
  }
  // A rejected value leaves an earlier hold in force.
  if (!std::isfinite(value)) {
    Log::warning("Input: ignoring a non-finite value for axis '" + std::string(name) + "'");
    return;
  }
  a->override = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::clearAxisOverride(std::string_view name) {
  if (Axis* a = axis(name)) a->override.reset();
}

void InputSystem::setScreenAxis(std::string_view name, float value) {
  Axis* a = axis(name);
  if (!a) {
    Log::warning("Input: no axis '" + std::string(name) + "' for on-screen controls");
    return;
  }
  if (std::isfinite(value)) a->screen = std::clamp(value, -1.0f, 1.0f);
}

bool InputSystem::tap(const std::string& name) {
  if (!tap_) {
    Log::warning("Input: no tap handler to press '" + name + "'");
    return false;
  }
  bool pressed = false;
  try {
    pressed = tap_(name);
  } catch (const std::exception& e) {
    // pressed is still false after an exception, so the warning below is logged as well.
    Log::error("Input: tap on '" + name + "' failed: " + e.what());
  }
  if (!pressed) Log::warning("Input: tap found no active, interactable button '" + name + "'");
  return pressed;
}

bool InputSystem::screenshot(const std::string& fileName) {
  if (!screenshot_) {
    Log::warning("Input: no screenshot handler for '" + fileName + "'");
    return false;
  }
  try {
    screenshot_(fileName);
  } catch (const std::exception& e) {
    Log::error("Input: screenshot '" + fileName + "' failed: " + e.what());
    return false;
  }
  // True means the handler ran without throwing; the image itself is written with the next
  // rendered frame.
  return true;
}

}  // namespace engine

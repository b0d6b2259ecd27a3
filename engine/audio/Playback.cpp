/*
 * Derives a clip's position from an anchor, a pair of clock time and clip position, with no
 * running counter. While playing, the position is the anchor plus elapsed time times pitch; in the
 * other states the anchor position stands still. A change of pitch or loop first moves the anchor
 * to now, so that time already played keeps its old rate.
 */
#include "engine/audio/Playback.h"

#include <cmath>

namespace engine {

void Playback::start(double now, float offset, float pitch) {
  state_ = State::Playing;
  anchorReal_ = now;
  anchorPos_ = offset > 0 ? offset : 0;
  pitch_ = pitch;
}

double Playback::unwrapped(double now) const {
  if (state_ != State::Playing) return anchorPos_;
  const double dt = now - anchorReal_;
  return anchorPos_ + (dt > 0 ? dt : 0) * pitch_;
}

void Playback::reanchor(double now, float length, bool loop) {
  // Must come before anchorReal_ moves, or the time since the last anchor would be lost.
  anchorPos_ = position(now, length, loop);
  anchorReal_ = now;
}

void Playback::pause(double now, float length, bool loop) {
  if (!playing(now, length, loop)) return;
  reanchor(now, length, loop);
  state_ = State::Paused;
}

void Playback::resume(double now) {
  if (state_ != State::Paused) return;
  anchorReal_ = now;
  state_ = State::Playing;
}

void Playback::setPitch(double now, float pitch, float length, bool loop) {
  if (state_ == State::Playing) reanchor(now, length, loop);
  pitch_ = pitch;
}

void Playback::setLoop(double now, bool wasLooping, float length) {
  if (state_ == State::Playing) reanchor(now, length, wasLooping);
}

bool Playback::playing(double now, float length, bool loop) const {
  if (state_ != State::Playing || length <= 0) return false;
  return loop || unwrapped(now) < length;
}

float Playback::position(double now, float length, bool loop) const {
  if (state_ == State::Stopped || length <= 0) return 0;
  const double p = unwrapped(now);
  // An unwrapped 5.5 s in a 2 s loop gives 1.5.
  if (loop) return static_cast<float>(std::fmod(p, static_cast<double>(length)));
  return p < length ? static_cast<float>(p) : 0.0f;
}

}  // namespace engine

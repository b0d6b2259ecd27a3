#pragma once
// Where a clip is in its playing, kept against the engine's real clock so that the position and the
// playing flag are the same on every device (and deterministic under a fixed frame step).

namespace engine {

class Playback {
 public:
  void start(double now, float offset, float pitch);
  void stop() { state_ = State::Stopped; }
  void pause(double now, float length, bool loop);
  void resume(double now);
  // Changing pitch or loop keeps the current position.
  void setPitch(double now, float pitch, float length, bool loop);
  void setLoop(double now, bool wasLooping, float length);

  // Playing and not run past the end (a looping clip never ends).
  bool playing(double now, float length, bool loop) const;
  bool paused() const { return state_ == State::Paused; }
  // Seconds into the clip; 0 once stopped or ended.
  float position(double now, float length, bool loop) const;

 private:
  enum class State { Stopped, Playing, Paused };
  double unwrapped(double now) const;
  void reanchor(double now, float length, bool loop);

  State state_ = State::Stopped;
  double anchorReal_ = 0;
  double anchorPos_ = 0;
  float pitch_ = 1;
};

}  // namespace engine

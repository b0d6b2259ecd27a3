#pragma once
#include <chrono>

namespace engine {

// Where the engine's real time comes from: the wall clock in the app, a fixed step per frame under
// --fixed-frame and in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started; called once per frame.
  virtual double now() = 0;
  // True when frames should be paced to the frame-rate target.
  virtual bool isReal() const { return false; }
};

class RealClock final : public Clock {
 public:
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool isReal() const override { return true; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(double step) : step_(step) {}
  // Each frame is exactly one step long, the first one included.
  double now() override { return t_ += step_; }
  double step() const { return step_; }

 private:
  double step_;
  double t_ = 0.0;
};

}  // namespace engine

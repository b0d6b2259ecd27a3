#pragma once
// Haptic feedback: short impacts.
namespace engine {

enum class HapticImpact { Light, Medium };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void impact(HapticImpact strength) = 0;
  void lightImpact() { impact(HapticImpact::Light); }
  void mediumImpact() { impact(HapticImpact::Medium); }
};

// A desktop has no motor: each impact is logged and counted.
class LocalHaptics final : public Haptics {
 public:
  void impact(HapticImpact strength) override;
  int count(HapticImpact strength) const { return counts_[static_cast<int>(strength)]; }

 private:
  int counts_[2] = {};
};

}  // namespace engine

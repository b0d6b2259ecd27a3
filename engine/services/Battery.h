#pragma once
// The device's battery level, 0 (empty) to 1 (full).
#include <filesystem>

namespace engine {

class Battery {
 public:
  virtual ~Battery() = default;
  virtual float level() const = 0;
};

// Reads the kernel's power-supply capacity files; a machine without a battery counts as full.
class SystemBattery final : public Battery {
 public:
  explicit SystemBattery(std::filesystem::path powerSupplyDir = "/sys/class/power_supply");
  float level() const override;

 private:
  std::filesystem::path dir_;
};

}  // namespace engine

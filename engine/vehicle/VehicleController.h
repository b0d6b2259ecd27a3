#pragma once
// The vehicle: on the truck's root beside its Rigidbody, with four ray-cast wheels as children
// "TireFL_WheelController", "TireFR_WheelController", "TireRL_WheelController", "TireRR_WheelController".
// Every physics step it reads its VehicleInput, steers within the rate limit, runs the engine and
// automatic gearbox (reverse when braking at a standstill) and applies suspension and tyre forces.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;
class VehicleInput;
class EngineSound;
class WheelController;

class VehicleController final : public Behaviour {
 public:
  enum Wheel { FL = 0, FR = 1, RL = 2, RR = 3 };
  static constexpr const char* kWheelNames[4] = {"TireFL_WheelController", "TireFR_WheelController",
                                                 "TireRL_WheelController", "TireRR_WheelController"};

  // Set-up.
  float maxSteerAngle = 32.0f;       // degrees
  float brakeForce = 16000.0f;       // N at full brake, shared by the wheels
  float handbrakeForce = 9000.0f;    // N on the rear wheels
  float maxDriveForce = 14000.0f;    // N, what the engine gives at low speed
  float airDrag = 2.6f;              // N per (m/s)^2
  float rollingResistance = 0.012f;  // of the weight
  float reverseSpeed = 8.0f;         // m/s, the most it backs at
  float highSpeedSteerFactor = 0.45f;  // share of the steering angle left at 30 m/s
  bool startEngineOnStart = false;
  LayerMask groundMask = kAllLayers;

  // kW of engine power; changeable while running (top speed rises with it).
  float maxPower() const { return maxPower_; }
  void setMaxPower(float kw);
  // Degrees per second the front wheels may turn; changeable at run time.
  float steerRateLimit() const { return steerRateLimit_; }
  void setSteerRateLimit(float degPerSecond);

  void startEngine();
  void stopEngine();
  bool isEngineRunning() const { return engineRunning_; }

  // m/s along the truck's forward axis (negative backwards), and the whole speed.
  float signedSpeed() const;
  float speed() const;
  // -1 reverse, 0 neutral, 1.. forward gears.
  int gear() const { return gear_; }
  float rpm() const { return rpm_; }
  float minRpm() const { return 800.0f; }
  float maxRpm() const { return 5500.0f; }
  float steerAngle() const { return steerAngle_; }

  Rigidbody* rigidbody() const;
  VehicleInput* input() const;
  EngineSound* engineSound() const;
  WheelController* wheel(int index) const;
  int groundedWheels() const;

  void onWake() override;
  void onStart() override;
  void onPhysicsStep() override;

 private:
  void findParts();
  void updateGearbox(float throttleIn, float brakeIn, float forward, float& drive, float& brake);
  void suspension(WheelController& w, Rigidbody& rb);
  void tyre(WheelController& w, int index, Rigidbody& rb, float dt, float drive, float brake, float handbrake,
            int grounded);
  void placeVisual(WheelController& w) const;

  float maxPower_ = 60.0f;
  float steerRateLimit_ = 120.0f;
  bool engineRunning_ = false;
  int gear_ = 1;
  float rpm_ = 0.0f;
  float steerAngle_ = 0.0f;
  Ref<Rigidbody> body_;
  Ref<VehicleInput> input_;
  Ref<EngineSound> sound_;
  std::array<Ref<WheelController>, 4> wheels_;
};

}  // namespace engine

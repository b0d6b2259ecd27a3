#pragma once
// Sits on the rendering camera's object. Each frame, after the frame's logic, it shows the live virtual
// camera: of those switched on, the highest priority, the most recently switched on among equals. A new
// live camera is blended to from what the camera showed, over the default or a pair's own blend.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/rig/CameraBlend.h"
#include "engine/rig/CameraState.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Behaviour {
 public:
  BlendDefinition defaultBlend;
  std::vector<CustomBlend> customBlends;
  bool ignoreTimeScale = false;  // intros may run slowed down or paused

  // Raised when another virtual camera goes live (with the new one).
  Event<VirtualCamera*> onCameraActivated;

  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blend_.has_value(); }
  // 0..1 through the current blend (1 when not blending).
  float blendProgress() const;
  // What the rendering camera was given last.
  const CameraState& outputState() const { return output_; }

  // Picks, blends and writes the camera; onAfterFrame does this with the frame's step.
  void update(float dt);

  void onAfterFrame() override;

 private:
  struct Blend {
    Ref<VirtualCamera> from;  // empty when blending out of a blend: `fromState` then stays put
    CameraState fromState;
    BlendDefinition definition;
    float elapsed = 0.0f;
  };
  VirtualCamera* pick() const;
  void switchTo(VirtualCamera* next);
  void write(const CameraState& s);

  Ref<VirtualCamera> live_;
  std::optional<Blend> blend_;
  CameraState output_;
  bool hasOutput_ = false;
};

}  // namespace engine

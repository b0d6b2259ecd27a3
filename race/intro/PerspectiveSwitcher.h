#pragma once
// Gives an intro camera an orthographic projection and blends it to perspective when asked.
#include "engine/core/Engine.h"

class MatrixBlender;

class PerspectiveSwitcher : public engine::Behaviour {
 public:
  // The shared blend request; raised and cleared by the intro cutscene.
  static bool blendNow;

  float fov = 60.0f;
  float nearPerspective = 0.03f;
  float far = 1000.0f;
  float orthographicSize = 11.0f;
  float nearOrtho = 0.1f;
  float transitionDuration = 2.0f;

  void onStart() override;
  void onFrame() override;

  const engine::Mat4& orthoMatrix() const { return ortho; }
  const engine::Mat4& perspectiveMatrix() const { return perspective; }

 private:
  engine::Mat4 ortho{1.0f};
  engine::Mat4 perspective{1.0f};
  float aspect = 1.0f;
  engine::Ref<MatrixBlender> blender;
  bool orthoOn = false;
  bool answered_ = false;  // this raising of the flag was already answered
  bool hasVolume_ = true;  // false when the scene's values make no view volume
  bool validVolumes() const;
};

#pragma once
// A camera renders its view of the scene into the screen or its target texture. It looks down its
// transform's +z; view space flips z so projections follow the OpenGL clip convention (-1..1 depth).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float depth = 0.0f;             // lower renders first
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  int cullingMask = -1;  // layers drawn
  std::shared_ptr<RenderTexture> targetTexture;

  // Width over height of the target (or the screen), unless set.
  float aspect() const;
  void setAspect(float a);
  void resetAspect() { aspect_.reset(); }
  int pixelWidth() const;
  int pixelHeight() const;

  // The explicit matrix when one is set, else made from the fields.
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& m);
  void resetProjectionMatrix() { projection_.reset(); }
  bool hasExplicitProjection() const { return projection_.has_value(); }
  Mat4 worldToCameraMatrix() const;

  // Screen points are pixels from the bottom-left with z the distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToViewportPoint(Vec3 world) const;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in scene order.
  static std::vector<Camera*> all();

 private:
  std::optional<Mat4> projection_;
  std::optional<float> aspect_;
};

}  // namespace engine

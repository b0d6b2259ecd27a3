/*
 * Builds a camera's projection and view matrices and converts points between world, viewport and
 * pixel space with them. The pixel size of the target texture, or of the screen, sets the aspect
 * unless one was given. worldToScreenPoint scales the result of worldToViewportPoint, and
 * screenToWorldPoint goes back through the inverses of both matrices. Matrices are computed on
 * each call, so a changed field or a moved transform counts at once.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Finite.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::setAspect(float a) {
  if (!std::isfinite(a) || a <= 0.0f) {
    Log::warning("Camera: ignoring aspect " + std::to_string(a));
    return;
  }
  aspect_ = a;
}

Mat4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  // Bad field values fall back to sane ones so no NaN reaches the GPU.
  const float a = aspect();
  float n = std::isfinite(nearClipPlane) && nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
  // The far plane must lie beyond the near one, or the depth range would be empty or reversed:
  // near 0.3 with far 0.2 gives a far plane of 1.3.
  float f = std::isfinite(farClipPlane) && farClipPlane > n ? farClipPlane : n + 1.0f;
  if (orthographic) {
    const float s = std::isfinite(orthographicSize) && orthographicSize != 0.0f ? orthographicSize : 1.0f;
    return glm::ortho(-s * a, s * a, -s, s, n, f);
  }
  float fov = std::isfinite(fieldOfView) ? fieldOfView : 60.0f;
  if (fov < 0.01f || fov > 179.0f) fov = glm::clamp(fov, 0.01f, 179.0f);
  return glm::perspective(glm::radians(fov), a, n, f);
}

void Camera::setProjectionMatrix(const Mat4& m) {
  if (!isFiniteMatrix(m)) {
    Log::warning("Camera: ignoring a projection matrix with non-finite entries");
    return;
  }
  projection_ = m;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The transform's scale is left out, so a scaled object does not distort the view. The z flip
  // puts a point 5 units ahead at view z -5, which is why the point conversions negate z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // A point in the camera's own plane has no projection; the view's middle stands in for a
  // division by zero.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, -view.z};
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Pixels map to -1..1: x = 600 on a width of 800 gives 0.5.
  const float nx = w > 0 ? screen.x / w * 2.0f - 1.0f : 0.0f;
  const float ny = h > 0 ? screen.y / h * 2.0f - 1.0f : 0.0f;
  const Mat4 inv = glm::inverse(projectionMatrix());
  auto unproject = [&](float nz) {
    Vec4 p = inv * Vec4(nx, ny, nz, 1.0f);
    return std::abs(p.w) > 1e-12f ? Vec3(p) / p.w : Vec3(p);
  };
  // Walk the ray through this pixel to the asked distance in front of the camera.
  const Vec3 a = unproject(-1.0f), b = unproject(1.0f);
  const float dz = b.z - a.z;
  // Depth is linear along the ray in view space, for both kinds of projection. With a.z = -1, b.z
  // = -101 and screen.z = 11, t is -10 / -100 = 0.1.
  const float t = std::abs(dz) > 1e-12f ? (-screen.z - a.z) / dz : 0.0f;
  const Vec3 view = a + (b - a) * t;
  return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1.0f));
}

std::vector<Camera*> Camera::all() {
  std::vector<Camera*> out;
  if (!Engine::hasCurrent()) return out;
  for (Camera* c : findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

Camera* Camera::main() {
  for (Camera* c : all())
    if (c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

}  // namespace engine

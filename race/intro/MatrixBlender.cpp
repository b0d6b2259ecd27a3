/*
 * Blends the camera's projection from its current matrix to a target over time; a new request
 * replaces the one running.
 */
#include "race/intro/MatrixBlender.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

Mat4 MatrixBlender::MatrixLerp(const Mat4& from, const Mat4& to, float time) {
  float t = clamp01(time);
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 4; ++i) r[c][i] = from[c][i] + t * (to[c][i] - from[c][i]);
  return r;
}

Camera* MatrixBlender::camera() const {
  Camera* cam = gameObject().getComponent<Camera>();
  if (!cam) Log::error("MatrixBlender on '" + gameObject().name + "' has no camera");
  return cam;
}

RoutineHandle MatrixBlender::BlendToMatrix(const Mat4& targetMatrix, float duration) {
  // Two blends at once would both write the projection; the new one starts from whatever the old
  // one had reached.
  stopAllRoutines();
  Camera* cam = camera();
  if (!cam) return 0;
  return startRoutine(LerpFromTo(cam->projectionMatrix(), targetMatrix, duration));
}

Routine MatrixBlender::LerpFromTo(Mat4 src, Mat4 dest, float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += Time::deltaTime();
    float t = clamp01(elapsed / duration);
    // Eases in and out: t = 0.25 gives 0.15625, while 0.5 stays 0.5.
    float s = 3.0f * t * t - 2.0f * t * t * t;
    if (Camera* cam = camera()) cam->setProjectionMatrix(MatrixLerp(src, dest, s));
    co_await NextFrame();
  }
  // Lands exactly on the target, also when duration is 0.
  if (Camera* cam = camera()) cam->setProjectionMatrix(dest);
}

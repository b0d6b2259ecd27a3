#pragma once
// Eases the rendering camera's projection matrix, entry by entry, towards a target.
#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

class MatrixBlender : public engine::Behaviour {
 public:
  static engine::Mat4 MatrixLerp(const engine::Mat4& from, const engine::Mat4& to, float time);
  engine::RoutineHandle BlendToMatrix(const engine::Mat4& targetMatrix, float duration);

 private:
  engine::Routine LerpFromTo(engine::Mat4 src, engine::Mat4 dest, float duration);
  engine::Camera* camera() const;
};

/*
 * Computes the texture offset from total time, so nothing accumulates between frames, while the
 * spin adds a step scaled by frame time.
 */
#include "frontend/SceneryMotion.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void MoveTexture::onStart() { rend = Ref<MeshRenderer>(getComponent<MeshRenderer>()); }

void MoveTexture::onFrame() {
  if (!rend) return;
  if (auto m = rend->material()) m->setTextureOffset("_MainTex", {Time::time() * scrollSpeed, 0.0f});
}

void SimpleRotator::onFrame() {
  if (shouldRotate) transform().rotate(angleRot * speedRot * Time::deltaTime());
}

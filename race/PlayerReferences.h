#pragma once
// The player truck's record of its effects, action cameras, jump camera path and mud tyres.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class DollyPath;
class MeshRenderer;
class Material;
}  // namespace engine

class PlayerReferences : public engine::Behaviour {
 public:
  static engine::Ref<PlayerReferences> instance;

  engine::Ref<engine::GameObject> jumpLandingFx, mudForwardFx, mudReverseFx;
  engine::Ref<engine::DollyPath> jumpDollyTrack;
  engine::Ref<engine::GameObject> topVCam, downVCam, suspensionVCam;
  std::vector<engine::Ref<engine::MeshRenderer>> mudTires;
  std::shared_ptr<engine::Material> normalMat, dirtyMat;

  void onWake() override { instance = engine::Ref<PlayerReferences>(this); }
};

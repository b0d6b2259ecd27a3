#pragma once
// In each scene with house adverts: hands the scene's banner, full-page and exit-panel objects to the
// one SelfAds of the run and starts the banner.
#include <vector>

#include "engine/core/Engine.h"

class SelfAdsLoader : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> banner;
  engine::Ref<engine::GameObject> fullscreen;
  engine::Ref<engine::GameObject> exitPanel;  // may be empty

  void onStart() override;
};

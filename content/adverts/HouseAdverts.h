#pragma once
// House adverts placed in a screen: banners in the given panels, a full-page advert on a canvas just
// above the screen's, with a close control of its own ("CloseFullPageAd"), when an exit panel is given its copy
// "FullPageAdExit" inside it, and the SelfAdsLoader that hands them to the run's SelfAds when the
// scene starts. Everything starts hidden; the exit panel's copy is clear until the full-page advert
// has been shown once.
#include <vector>

#include "engine/core/Engine.h"

class SelfAdsLoader;

namespace content {

// Where a banner goes: its panel (a banner draws above what the panel held before it and below
// what comes after), and a point of it (0..1 from the top-left), an offset (x right,
// y down) and a size in reference units.
struct BannerSpot {
  engine::GameObject* parent = nullptr;
  engine::Vec2 anchor{0.5f, 1.0f};
  engine::Vec2 position{0.0f, -16.0f};
  engine::Vec2 size{560.0f, 140.0f};
};

struct ExitPanelCopy {
  engine::GameObject* panel = nullptr;  // the screen's exit dialog; none: no copy
  engine::Vec2 position{0.0f, -60.0f};  // from the panel's centre
  engine::Vec2 size{720.0f, 405.0f};
};

struct HouseAdverts {
  std::vector<engine::GameObject*> banners;
  engine::GameObject* fullPage = nullptr;
  engine::GameObject* exitCopy = nullptr;
  SelfAdsLoader* loader = nullptr;
};

HouseAdverts buildHouseAdverts(engine::GameObject& canvas, const std::vector<BannerSpot>& banners,
                               const ExitPanelCopy& exit = {});

}  // namespace content

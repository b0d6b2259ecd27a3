#pragma once
// On a level's root: builds what the level only draws (its land, the drawn road, walls and surfaces,
// its scenery) when the level is first switched on. A scene holds up to ten levels and races one, and
// these are most of what building a level costs. A scene's levels (buildTrackLater) put their whole
// track first in the same list, so nothing of a level is made before it is first switched on; the
// visuals the track adds run after it.
#include <functional>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "engine/core/Engine.h"

namespace content {

class LevelVisuals : public engine::Behaviour {
 public:
  // `track` is handed to each build as the level stands then: its root, and the land once the track's
  // own build has made it.
  using Build = std::function<void(BuiltTrack& track)>;

  // Runs at the level's first switch-on, after those added before it; at once when that has passed
  // (after the running one, when a build adds it).
  void add(Build build);
  bool built() const { return built_; }
  // The land the builds have made (null before).
  const std::shared_ptr<TrackGround>& ground() const { return track_.ground; }

  void onEnable() override;

 private:
  void runPending();
  BuiltTrack track_;
  std::vector<Build> pending_;
  bool built_ = false;
  bool running_ = false;
};

}  // namespace content

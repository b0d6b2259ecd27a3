// The opponent races the real first-theme tracks against a player's truck that gets in its way: left
// standing at the start, parked across the road halfway, crawling ahead of it, or, with the player
// gone, after a knock that turns it round halfway. It must reach the finish every time, backing out
// once or twice where it has to and never again and again.
#include <gtest/gtest.h>

#include <string>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/ai/NWH_AICarController.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_Waypoint.h"
#include "race/endpoint.h"

using namespace engine;

namespace {

enum class Upset { StandingAtStart, ParkedAcrossHalfway, CrawlingAhead, KnockedRound };

std::string name(Upset u) {
  switch (u) {
    case Upset::StandingAtStart: return "StandingAtStart";
    case Upset::ParkedAcrossHalfway: return "ParkedAcrossHalfway";
    case Upset::CrawlingAhead: return "CrawlingAhead";
    case Upset::KnockedRound: return "KnockedRound";
  }
  return "";
}

// Puts a truck on the centre line at `s` along the level's track, facing `yaw` degrees right of the road.
void place(VehicleController& truck, const content::TrackPath& path, Vec3 origin, float s, float yaw) {
  Rigidbody* body = truck.rigidbody();
  truck.transform().setPosition(origin + path.point(s) + Vec3(0, 0.6f, 0));
  truck.transform().setRotation(angleAxis(yaw, Vec3(0, 1, 0)) * lookRotation(path.forward(s)));
  body->setVelocity(Vec3(0.0f));
  body->setAngularVelocity(Vec3(0.0f));
}

// A player who drives the opponent's waypoints no faster than `cap` m/s.
void crawl(VehicleController& truck, const NWH_AIWaypointsContainer& track, std::size_t& next, float cap) {
  const auto& points = track.waypoints;
  Transform& t = truck.transform();
  while (next + 1 < points.size()) {
    const Vec3 local = t.inverseTransformPoint(points[next]->transform().position());
    if (local.z > 2.0f && glm::length(Vec2(local.x, local.z)) > 10.0f) break;
    ++next;
  }
  const Vec3 aim = t.inverseTransformPoint(points[next]->transform().position());
  const float angle = glm::degrees(std::atan2(aim.x, std::max(aim.z, 0.1f)));
  Input::setAxisOverride("Horizontal", std::clamp(angle / 30.0f, -1.0f, 1.0f));
  Input::setAxisOverride("Vertical", truck.signedSpeed() < cap ? 1.0f : 0.0f);
}

class OpponentRace : public ::testing::TestWithParam<Upset> {
 protected:
  ~OpponentRace() override {
    for (const char* axis : {"Vertical", "Horizontal", "Jump"}) Input::clearAxisOverride(axis);
  }
};

}  // namespace

TEST_P(OpponentRace, TheOpponentFinishesEveryTrackWithoutBackingOutAgainAndAgain) {
  const Upset upset = GetParam();
  const auto& tracks = content::theme1Tracks();
  for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    content::resetGameStatics();
    RaceWorld rw;
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step(2);  // past the first physics step, where an intro's hand-over takes hold of the opponent
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->opponent && gm->player);
    gm->EndCountdownFun();
    auto* driver = gm->opponent->getComponent<NWH_AICarController>();
    ASSERT_TRUE(driver && driver->waypointsContainer);
    const NWH_AIWaypointsContainer& waypoints = *driver->waypointsContainer;
    VehicleController& player = *gm->playerControl;
    const content::TrackPath path(tracks[static_cast<size_t>(level)]);
    const Vec3 origin(static_cast<float>(level) * 563.0f, 0, 0);

    Input::setAxisOverride("Vertical", 0.0f);
    Input::setAxisOverride("Horizontal", 0.0f);
    if (upset == Upset::ParkedAcrossHalfway) {
      place(player, path, origin, path.length() * 0.5f, 90.0f);
      Input::setAxisOverride("Jump", 1.0f);  // handbrake on
    }
    if (upset == Upset::CrawlingAhead) place(player, path, origin, 40.0f, 0.0f);
    if (upset == Upset::KnockedRound) engine::destroy(gm->player);

    std::size_t crawlTo = 0;
    bool knocked = false, wasReversing = false;
    int backOuts = 0;
    double still = 0.0, longestStill = 0.0;
    const double start = rw.world.engine().realtime();
    const bool finished = rw.world.runUntil(
        [&] {
          if (upset == Upset::CrawlingAhead && gm->playerControl) crawl(player, waypoints, crawlTo, 10.0f);
          if (upset == Upset::KnockedRound && !knocked &&
              driver->currentWaypointIndex >= static_cast<int>(waypoints.waypoints.size() / 2)) {
            knocked = true;
            VehicleController& opponent = *gm->opponentControl;
            Transform& t = opponent.transform();
            t.setRotation(angleAxis(180.0f, Vec3(0, 1, 0)) * t.rotation());
            opponent.rigidbody()->setVelocity(Vec3(0.0f));
            opponent.rigidbody()->setAngularVelocity(Vec3(0.0f));
          }
          if (driver->reversing() && !wasReversing) ++backOuts;
          wasReversing = driver->reversing();
          still = std::abs(gm->opponentControl->signedSpeed()) < 1.0f ? still + rw.world.frameStep() : 0.0;
          if (rw.world.engine().realtime() - start > 1.0) longestStill = std::max(longestStill, still);
          return endpoint::isLevelComplete;
        },
        150.0);
    EXPECT_TRUE(finished) << "the opponent is at waypoint " << driver->currentWaypointIndex << " of "
                          << waypoints.waypoints.size() << " after " << backOuts << " back-outs";
    EXPECT_LE(backOuts, 3);
    EXPECT_LT(longestStill, 5.0);
    for (const char* axis : {"Vertical", "Horizontal", "Jump"}) Input::clearAxisOverride(axis);
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerInTheWay, OpponentRace,
                         ::testing::Values(Upset::StandingAtStart, Upset::ParkedAcrossHalfway, Upset::CrawlingAhead,
                                           Upset::KnockedRound),
                         [](const ::testing::TestParamInfo<Upset>& info) { return name(info.param); });

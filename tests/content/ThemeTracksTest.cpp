// The later themes' recipes and the stunt course as data: each track stays on its land and clear of
// itself, jumps only where the road runs nearly straight, keeps everything on it between start and
// finish, and the themes grow longer and narrower one after another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/tracks/ThemeTracks.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackPath.h"

using namespace engine;
using content::TrackPath;
using content::TrackRecipe;

namespace {

std::vector<const TrackRecipe*> newTracks() {
  std::vector<const TrackRecipe*> out;
  for (int theme = 1; theme < 4; ++theme)
    for (const auto& t : content::themeTracks(theme)) out.push_back(&t);
  out.push_back(&content::stuntCourse());
  return out;
}

// A truck leaves a ramp's lip flying straight on; how far the road's centre line strays from that
// line over the next `reach` metres, where it lands and rolls on.
float strayFromFlight(const TrackPath& path, float lip, float reach) {
  const Vec3 from = path.point(lip), ahead = path.forward(lip), side = path.right(lip);
  float most = 0.0f;
  for (float x = 0.0f; x <= reach; x += 1.0f) {
    const Vec3 off = path.point(lip + x) - (from + ahead * x);
    most = std::max(most, std::abs(glm::dot(Vec3(off.x, 0.0f, off.z), side)));
  }
  return most;
}

}  // namespace

TEST(ThemeTracks, EachStaysOnItsLandAndNeverComesBackOntoItself) {
  for (const TrackRecipe* t : newTracks()) {
    SCOPED_TRACE(t->name);
    const TrackPath path(*t);
    const auto& s = path.samples();
    const auto& d = path.distances();
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& p : s) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Room beyond the road for its walls, some scenery and the land's edges.
    EXPECT_GT(lo.x, content::kLandMin.x + 40.0f);
    EXPECT_GT(lo.y, content::kLandMin.y + 40.0f);
    EXPECT_LT(hi.x, content::kLandMax.x - 40.0f);
    EXPECT_LT(hi.y, content::kLandMax.y - 35.0f);
    // Two stretches far apart along the road stay far apart on the ground: walls, both roads and a
    // margin between them.
    float closest = 1e9f;
    for (std::size_t i = 0; i < s.size(); i += 2)
      for (std::size_t j = i; j < s.size(); j += 2) {
        const float apart = glm::length(s[i] - s[j]);
        if (d[j] - d[i] > apart * 1.6f + 40.0f) closest = std::min(closest, apart);
      }
    EXPECT_GT(closest, t->roadWidth + 20.0f);
  }
}

TEST(ThemeTracks, RampsLandOnTheRoadStandOnLevelGroundAndEverythingLiesBetweenStartAndFinish) {
  for (const TrackRecipe* t : newTracks()) {
    SCOPED_TRACE(t->name);
    const TrackPath path(*t);
    const float end = path.length() - 10.0f;
    for (const auto& r : t->ramps) {
      // The road is still under the truck, clear of its walls, where it comes down and rolls on: the
      // higher the ramp, the further on.
      const float flight = 10.0f + 9.0f * r.height;
      EXPECT_LT(strayFromFlight(path, r.at, flight), t->roadWidth * 0.5f - 2.0f) << "ramp at " << r.at;
      EXPECT_GT(r.at - r.length, 20.0f);
      EXPECT_LT(r.at + flight, end) << "ramp at " << r.at;
      // Ramps stand level (they follow the road's heading and banking, not its slope), and nothing
      // slows the run-up.
      for (const auto& h : t->hills)
        EXPECT_GE(std::abs(h.at - (r.at - r.length * 0.5f)), h.length * 0.5f + r.length * 0.5f)
            << "ramp at " << r.at << " on the hill at " << h.at;
      for (const auto& p : t->patches)
        if (p.from < r.at - 1.0f) {
          EXPECT_LE(p.to, r.at - r.length - 5.0f) << "ramp at " << r.at << ", patch at " << p.from;
        }
    }
    for (const auto& p : t->patches) {
      EXPECT_GE(p.from, 10.0f);
      EXPECT_LE(p.to, end);
      EXPECT_LT(p.from, p.to);
    }
    for (const auto& c : t->coins) EXPECT_LE(c.from + c.spacing * static_cast<float>(c.count - 1), end);
    for (float f : t->fireworks) EXPECT_LE(f, end);
    for (const auto& b : t->boosts) EXPECT_LE(b.at, end);
  }
}

TEST(ThemeTracks, EachThemeRunsLongerAndNarrowerThanTheOneBefore) {
  float lastLength = 0.0f, lastWidth = 1e9f;
  for (int theme = 0; theme < 4; ++theme) {
    float length = 0.0f, width = 0.0f;
    const auto& tracks = content::themeTracks(theme);
    ASSERT_EQ(tracks.size(), 10u) << "theme " << theme + 1;
    for (const auto& t : tracks) {
      length += TrackPath(t).length() / 10.0f;
      width += t.roadWidth / 10.0f;
    }
    EXPECT_GT(length, lastLength) << "theme " << theme + 1;
    EXPECT_LE(width, lastWidth) << "theme " << theme + 1;
    lastLength = length;
    lastWidth = width;
  }
}

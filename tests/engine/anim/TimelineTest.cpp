/*
 * Plays a two-camera cutscene on a test clock of 0.02 s a step and checks how the timeline
 * switches objects, fires signals and ends. The fixture builds the scene with the director
 * switched off, so a test starts playback by switching it on. World steps then move the timeline,
 * and the bound signals append to a list the tests compare. The last test builds its own world and
 * starts playback by hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/Timeline.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
// A director object (inactive until switched on) with two objects its activation track drives.
struct Cutscene {
  TestWorld w{0.02};
  GameObject* director = nullptr;
  GameObject* camA = nullptr;
  GameObject* camB = nullptr;
  Timeline* timeline = nullptr;
  std::vector<std::pair<std::string, float>> fired;
  int stopped = 0;

  // The director goes inactive before the Timeline is added, so the load itself plays nothing. The
  // callbacks capture this, so a Cutscene must stay where it was built.
  explicit Cutscene(TimelineWrap wrap) {
    w.load([&] {
      director = &createObject("Director");
      director->setActive(false);
      camA = &createObject("CamA");
      camB = &createObject("CamB");
      camB->setActive(false);
      timeline = director->addComponent<Timeline>();
      timeline->wrapMode = wrap;
      timeline->addActivationTrack(*camA, {{0.0f, 1.0f}}, PostPlayback::Inactive);
      timeline->addActivationTrack(*camB, {{1.0f, 1.0f}});
      for (auto [name, t] : {std::pair{"start", 0.0f}, {"cut", 1.0f}, {"end", 2.0f}})
        timeline->addSignal(t).signal.bind(*director, [this, name = std::string(name)] {
          fired.emplace_back(name, timeline->time());
        });
    });
    timeline->onStopped.addListener([this] { ++stopped; });
  }
};
}  // namespace

TEST(Timeline, PlaysWhenSwitchedOnFiresSignalsAndSwitchesObjects) {
  Cutscene c(TimelineWrap::None);
  c.w.step(5);
  EXPECT_FALSE(c.timeline->isPlaying());
  EXPECT_TRUE(c.fired.empty());

  c.director->setActive(true);
  EXPECT_TRUE(c.timeline->isPlaying());
  ASSERT_EQ(c.fired.size(), 1u);  // the marker at 0 fires at once
  EXPECT_TRUE(c.camA->activeSelf());
  EXPECT_FALSE(c.camB->activeSelf());
  EXPECT_FLOAT_EQ(c.timeline->duration(), 2.0f);

  // 49 steps make 0.98 s, just short of the cut; two more reach 1.02 s. The tolerance of 0.021 is
  // a little over one step.
  c.w.step(49);
  EXPECT_EQ(c.fired.size(), 1u);
  c.w.step(2);  // crosses 1.0 s
  ASSERT_EQ(c.fired.size(), 2u);
  EXPECT_EQ(c.fired[1].first, "cut");
  EXPECT_NEAR(c.fired[1].second, 1.0f, 0.021f);
  EXPECT_FALSE(c.camA->activeSelf());
  EXPECT_TRUE(c.camB->activeSelf());

  // 51 steps so far plus 60 make 2.22 s, beyond the 2 s length.
  c.w.step(60);  // past the end: wrap None stops
  ASSERT_EQ(c.fired.size(), 3u);
  EXPECT_EQ(c.fired[2].first, "end");
  EXPECT_FALSE(c.timeline->isPlaying());
  EXPECT_EQ(c.stopped, 1);
  EXPECT_FALSE(c.camA->activeSelf());  // post-playback Inactive
  EXPECT_FLOAT_EQ(c.timeline->time(), 0.0f);

  // Switched on again, it plays again from the start.
  c.director->setActive(false);
  EXPECT_EQ(c.stopped, 1);  // already stopped: nothing more
  c.director->setActive(true);
  EXPECT_TRUE(c.camA->activeSelf());
  EXPECT_EQ(c.fired.size(), 4u);
}

TEST(Timeline, HoldKeepsTheLastFrameUntilStopped) {
  Cutscene c(TimelineWrap::Hold);
  c.director->setActive(true);
  // 200 steps are 4 s, twice the length, yet the time stays at 2.
  c.w.step(200);
  EXPECT_TRUE(c.timeline->isPlaying());
  EXPECT_FLOAT_EQ(c.timeline->time(), 2.0f);
  EXPECT_TRUE(c.camB->activeSelf());  // its clip runs to the end
  EXPECT_EQ(c.fired.size(), 3u);      // the end marker fires once
  EXPECT_EQ(c.stopped, 0);
  c.director->setActive(false);  // switching it off stops it
  EXPECT_EQ(c.stopped, 1);
  EXPECT_FALSE(c.timeline->isPlaying());
}

TEST(Timeline, LoopFiresEveryMarkerEachTimeRound) {
  Cutscene c(TimelineWrap::Loop);
  c.director->setActive(true);
  c.w.step(225);  // 4.5 s: two times round and a half
  std::vector<std::string> names;
  for (auto& f : c.fired) names.push_back(f.first);
  // At each wrap the end marker comes before the next start. 4.5 s less two rounds of 2 s leaves
  // 0.5 s, inside CamA's span.
  EXPECT_EQ(names, (std::vector<std::string>{"start", "cut", "end", "start", "cut", "end", "start"}));
  EXPECT_NEAR(c.timeline->time(), 0.5f, 0.021f);
  EXPECT_TRUE(c.camA->activeSelf());
  EXPECT_FALSE(c.camB->activeSelf());
}

TEST(Timeline, ControlClipsSeeTheirOwnTimeAndBadSpansAreIgnored) {
  TestWorld w(0.02);
  Timeline* tl = nullptr;
  std::vector<float> seen;
  w.load([&] {
    auto& o = createObject("Director");
    tl = o.addComponent<Timeline>();
    tl->playOnAwake = false;
    // The callback gets time counted from the clip's own start, and its last call gets the full
    // 0.5 s although the 60 steps run on to 1.2 s.
    tl->addControlClip({0.5f, 0.5f}, [&](float t) { seen.push_back(t); });
    // A NaN start drops the clip: it must not run, and the duration stays 0.5 + 0.5 = 1 s.
    tl->addControlClip({std::nanf(""), 1.0f}, [&](float) { ADD_FAILURE() << "bad clip ran"; });
  });
  tl->play();
  w.step(60);
  ASSERT_FALSE(seen.empty());
  EXPECT_GE(seen.front(), 0.0f);
  EXPECT_LT(seen.front(), 0.03f);
  EXPECT_FLOAT_EQ(seen.back(), 0.5f);
  EXPECT_FLOAT_EQ(tl->duration(), 1.0f);
}

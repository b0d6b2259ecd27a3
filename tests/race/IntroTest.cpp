// The intro cutscene's timeline, skip and set-up errors; the projection switcher and its blender.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "RaceKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "race/intro/MatrixBlender.h"
#include "race/intro/StartCutsceneManager.h"

using namespace engine;
using racetest::RaceKit;

namespace {
// The red, green and blue parts all differ, so a fade that wrote more than alpha would show up in
// the timeline test. Alpha starts at 0, which lets the set-up error test tell an untouched image
// from one the sequence has covered.
const Vec4 kFadeColour(0.1f, 0.2f, 0.3f, 0.0f);

// A level whose intro shows `times.size()` cameras (the second one a projection switcher).
struct Intro {
  RaceKit kit;
  GameManager* gm = nullptr;
  StartCutsceneManager* cut = nullptr;

  // A negative `cameraCount` means one camera for each entry of `times`; any other value sets the
  // number of cameras apart from the number of times, which is how the mismatch test gets three
  // cameras for two times. The scene is built inside the load callback, so every reference on the
  // cutscene manager is filled in before its first frame.
  Intro(std::vector<float> times, float fade, int cameraCount = -1) {
    if (cameraCount < 0) cameraCount = static_cast<int>(times.size());
    auto s = kit.loadLevel({.levels = 1}, [times, fade, cameraCount](GameManager&) {
      GameObject& root = content::node("Intro");
      auto* c = root.addComponent<StartCutsceneManager>();
      for (int i = 0; i < cameraCount; ++i) {
        GameObject& cam = content::node("IntroCam" + std::to_string(i), root);
        cam.addComponent<VirtualCamera>();
        // Only the second camera gets the projection parts, so a one-camera intro has no switcher
        // and the tests check the blend flag only when there are at least two cameras.
        if (i == 1) {
          cam.addComponent<Camera>();
          cam.addComponent<MatrixBlender>();
          cam.addComponent<PerspectiveSwitcher>();
        }
        c->cameras.emplace_back(cam);
      }
      c->cameraActiveTimes = times;
      c->fadeDuration = fade;
      GameObject& player = content::node("PlayerCam", root);
      c->playerCamera = Ref<VirtualCamera>(player.addComponent<VirtualCamera>());
      auto* image = content::node("Fade", root).addComponent<Image>();
      image->color = kFadeColour;
      c->fadeImage = Ref<Image>(image);
      c->skipButton = Ref<Button>(content::node("Skip", root).addComponent<Button>());
    });
    gm = s.gm;
    cut = findObjectOfType<StartCutsceneManager>();
  }
  float alpha() const { return cut->fadeImage->color.a; }
  bool camOn(int i) const { return cut->cameras[static_cast<size_t>(i)]->activeSelf(); }
  bool playerOn() const { return cut->playerCamera->gameObject().activeSelf(); }
};

// When each watched state first flipped, in game seconds from the cutscene's start.
struct Watch {
  // The tests read this with `operator[]`, so a state that never flipped reads as 0 seconds, far
  // from the expected moment, and fails there instead of throwing.
  std::map<std::string, double> at;
  // Keeps the first moment only: it is called on every frame, and once a name is stored later
  // calls change nothing.
  void note(const std::string& what, bool now, double t) {
    if (now && !at.count(what)) at[what] = t;
  }
};
}  // namespace

// Steps the world frame by frame, stores when each camera, the player camera, the skip button and
// the race display change, then compares those moments with a schedule worked out from the times.
// The cases cover three cameras, no fade, a single camera and a time shorter than the fade.
TEST(Intro, TimelineOfCamerasAndFades) {
  struct Case {
    std::vector<float> times;
    float fade;
  } cases[] = {{{3, 2, 4}, 1}, {{2, 1.5f}, 0}, {{2.5f}, 1}, {{0.5f, 2}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cameras " + std::to_string(c.times.size()) + " fade " + std::to_string(c.fade));
    Intro in(c.times, c.fade);
    const int n = static_cast<int>(c.times.size());
    Watch w;
    in.kit.world.step();  // the cutscene starts in this frame
    // The step has already moved the clock on, so one frame is taken off to get the time at which
    // the cutscene's first frame began.
    const double t0 = Time::time() - in.kit.world.frameStep();
    EXPECT_TRUE(in.camOn(0));
    EXPECT_FALSE(in.playerOn());
    // With a fade the screen starts covered, and after one frame alpha has barely dropped from 1.
    // Without a fade there is no cover to look for.
    if (c.fade > 0) {
      EXPECT_GT(in.alpha(), 0.9f);
    }
    bool blendSeen = false;
    // The 30 second limit ends the loop if the sequence gets stuck. The longest case needs about
    // 13 seconds: 12 for its cameras and 1 for the last fade.
    while (Time::time() - t0 < 30 && !racetest::raceDisplayShown()) {
      in.kit.world.step();
      const double t = Time::time() - t0;
      for (int i = 1; i < n; ++i) w.note("on" + std::to_string(i), in.camOn(i), t);
      // Cameras after the first are inactive until their turn, so being off counts as going off
      // only once the camera has been seen on. The "on" notes must therefore be taken before this
      // loop in each frame.
      for (int i = 0; i < n; ++i)
        w.note("off" + std::to_string(i), !in.camOn(i) && (i == 0 || w.at.count("on" + std::to_string(i))), t);
      w.note("player", in.playerOn(), t);
      w.note("skipOff", !in.cut->skipButton->gameObject().activeSelf(), t);
      w.note("race", racetest::raceDisplayShown(), t);
      // The flag is static and shared by all switchers, so it is sampled only while the camera
      // that owns the switcher is active.
      if (n > 1 && in.camOn(1)) blendSeen = blendSeen || PerspectiveSwitcher::blendNow;
      // Alpha moves during the fades, but the colour set in the scene has to stay as it was in
      // every frame.
      const Vec4 colour = in.cut->fadeImage->color;
      EXPECT_EQ(Vec3(colour), Vec3(kFadeColour));
    }
    // Each camera is live for its time (at least the fade) plus one fade. Every wait and fade ends
    // on a frame, so the moments may run late by about a frame per step of the sequence.
    double live = 0;
    const double f = c.fade;
    // The allowance grows with the time because the frame rounding of each wait and fade adds up:
    // at 12 seconds it is 0.05 + 0.24 = 0.29.
    auto tol = [](double t) { return 0.05 + 0.02 * t; };
    for (int i = 0; i < n; ++i) {
      // For times 3, 2, 4 and a fade of 1 the cameras go off at 4, 7 and 12 seconds. For times
      // 0.5, 2 the first time is raised to the fade, giving 1 + 1 = 2 and then 2 + 2 + 1 = 5.
      live += std::max<double>(c.times[static_cast<size_t>(i)], f) + f;
      const double off = w.at["off" + std::to_string(i)];
      EXPECT_NEAR(off, live, tol(live)) << "camera " << i;
      if (i + 1 < n) {
        // Exact equality is right here: both moments come from the same `t`, so they differ if
        // even one frame lies between one camera going off and the next going on.
        EXPECT_EQ(w.at["on" + std::to_string(i + 1)], off) << "camera " << i + 1 << " goes live in that frame";
      }
    }
    EXPECT_EQ(w.at["player"], w.at["off" + std::to_string(n - 1)]);
    EXPECT_EQ(w.at["skipOff"], w.at["player"]);
    // The race display waits for one more fade, which uncovers the player camera. With a fade of 0
    // both happen at practically the same moment.
    EXPECT_NEAR(w.at["race"] - w.at["player"], f, 0.05);
    EXPECT_FALSE(in.cut->fadeImage->gameObject().activeSelf());
    EXPECT_EQ(in.alpha(), 0.0f);
    if (n > 1) {
      EXPECT_TRUE(blendSeen);
      EXPECT_FALSE(PerspectiveSwitcher::blendNow);  // cleared when the switcher's camera went off
    }
  }
}

// Follows alpha through one camera change with times 3, 2 and a fade of 1: the reveal falls from 1
// to 0 in the first second, the cover rises from 3 to 4 seconds, and camera 1 then starts its own
// reveal.
TEST(Intro, FadesRiseAndFallByTheirOwnElapsedTime) {
  Intro in({3, 2}, 1);
  in.kit.world.step();
  in.kit.world.run(0.5);
  EXPECT_NEAR(in.alpha(), 0.5f, 0.03f);
  in.kit.world.run(1.0);
  // Exactly 0, not close to it: at 1.5 seconds the reveal is over and must have ended on its final
  // value rather than on the last fraction a frame gave.
  EXPECT_EQ(in.alpha(), 0.0f);
  in.kit.world.run(2.0);  // 3.5 s: halfway through the first cover
  EXPECT_NEAR(in.alpha(), 0.5f, 0.05f);
  in.kit.world.run(0.6);
  // About 4.1 seconds in: the cover was full at 4, the cameras changed behind it, and a tenth of
  // the next reveal has passed, so alpha is near 0.9.
  EXPECT_TRUE(in.camOn(1));
  EXPECT_NEAR(in.alpha(), 0.9f, 0.05f);
}

TEST(Intro, SkipDuringAFadeEndsFromAFullyCoveredScreenAndStartsTheRaceOnce) {
  Intro in({3, 2, 4}, 1);
  in.kit.world.step();
  // Camera 0 holds the screen for 3 + 1 = 4 seconds, so 4.5 seconds is halfway through the
  // one-second reveal of camera 1, with alpha near 0.5.
  in.kit.world.run(4.5);  // camera 1 (the switcher) is live, its reveal under way
  ASSERT_TRUE(in.camOn(1));
  ASSERT_TRUE(PerspectiveSwitcher::blendNow);
  const float before = in.alpha();
  EXPECT_GT(before, 0.2f);
  EXPECT_LT(before, 0.8f);
  // No frame is stepped between the press and the checks below it, so everything up to the first
  // step of the final fade has to happen inside the button's callback.
  ASSERT_TRUE(in.cut->skipButton->press());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(in.camOn(i));
  EXPECT_TRUE(in.playerOn());
  EXPECT_FALSE(in.cut->skipButton->gameObject().activeSelf());
  EXPECT_TRUE(PerspectiveSwitcher::blendNow);  // the skip leaves the flag raised
  // The half-finished fade is dropped and the screen counts as fully covered again. One frame of
  // 0.02 seconds out of a one-second fade then leaves 0.98.
  EXPECT_NEAR(in.alpha(), 1.0f - 0.02f, 1e-4f);  // the final fade-out's first step
  EXPECT_FALSE(racetest::raceDisplayShown());
  // The final fade takes 1 second from the press, whatever was left of the intro; the extra 0.2
  // leaves room for frame rounding.
  ASSERT_TRUE(in.kit.world.runUntil([&] { return racetest::raceDisplayShown(); }, 1.2));
  EXPECT_FALSE(in.cut->fadeImage->gameObject().activeSelf());
  // Nothing of the stopped sequence starts the race again.
  UIManager::instance->gamePlayPanel->setActive(false);
  // Left alone, the sequence would have shown camera 2 at 7 seconds and started the race at about
  // 13. This run goes well past both, so a leftover step would bring the hidden panel or camera 2
  // back.
  in.kit.world.run(12.0);
  EXPECT_FALSE(racetest::raceDisplayShown());
  EXPECT_FALSE(in.camOn(2));
}

// Two lists of equal length can still both be empty, so that case has its own error. In both cases
// the scene must stay as it was loaded: player camera on, fade image clear, no race start.
TEST(Intro, MismatchedOrEmptyCameraListLogsAndDoesNotRun) {
  struct Case {
    std::vector<float> times;
    int cameras;
    const char* error;
  } cases[] = {{{3, 2}, 3, "Cameras and Camera Active Times arrays must have the same length."},
               {{}, 0, "no cameras"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cameras);
    LogCapture log;
    Intro in(c.times, 1, c.cameras);
    in.kit.world.step();
    EXPECT_TRUE(log.contains(LogLevel::Error, c.error));
    for (int i = 0; i < c.cameras; ++i) EXPECT_TRUE(in.camOn(i));  // as the scene had them
    EXPECT_TRUE(in.playerOn());
    // The sequence would have raised alpha to about 1 in its first frame, so 0 shows that it did
    // not begin.
    EXPECT_EQ(in.alpha(), 0.0f);
    in.cut->skipButton->press();  // no listener was added
    for (int i = 0; i < c.cameras; ++i) EXPECT_TRUE(in.camOn(i));
    // With times 3, 2 and a fade of 1 a running intro would have reached the race after 4 + 3 + 1
    // = 8 seconds, so 20 seconds is long enough to notice one.
    in.kit.world.run(20);
    EXPECT_FALSE(racetest::raceDisplayShown());
    EXPECT_TRUE(in.cut->fadeImage->gameObject().activeSelf());
    EXPECT_EQ(in.alpha(), 0.0f);
  }
}

// In the first case the bad time becomes 0 and is then raised to the fade: (1 + 1) + (1 + 1) + 1 =
// 5 seconds, within 5.4. In the second the fade itself becomes 0, leaving 1 + 2 = 3 seconds,
// within 3.3.
TEST(Intro, TimesThatAreNotNumbersAreTakenAsZeroSoTheRaceStillStarts) {
  const float nan = std::nanf("");
  struct Case {
    std::vector<float> times;
    float fade;
    double raceBy;
  } cases[] = {{{nan, 1.0f}, 1.0f, 5.4}, {{1.0f, 2.0f}, nan, 3.3}};
  for (const auto& c : cases) {
    // Opened before the scene is loaded, so the warning is caught whether it comes during loading
    // or in the first frames.
    LogCapture log;
    Intro in(c.times, c.fade);
    ASSERT_TRUE(in.kit.world.runUntil([&] { return racetest::raceDisplayShown(); }, c.raceBy));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not a number"));
  }
}

// Builds the cutscene in a bare scene instead of a race level. The end of the sequence must still
// hand over to the player camera and remove the fade image, and only the race start turns into a
// logged error.
TEST(Intro, EndWithoutARaceManagerLogsInsteadOfStartingARace) {
  RaceKit kit;
  StartCutsceneManager* cut = nullptr;
  kit.world.load([&cut] {
    GameObject& root = content::node("Intro");
    // No skip button is assigned on this manager, so the sequence also has to run through without
    // one.
    cut = root.addComponent<StartCutsceneManager>();
    cut->cameras.emplace_back(content::node("IntroCam", root));
    cut->cameraActiveTimes = {1.0f};
    cut->fadeDuration = 0.5f;
    cut->playerCamera = Ref<VirtualCamera>(content::node("PlayerCam", root).addComponent<VirtualCamera>());
    cut->fadeImage = Ref<Image>(content::node("Fade", root).addComponent<Image>());
  });
  LogCapture log;
  // The expected length is 1 + 0.5 for the camera and 0.5 for the last fade, 2 seconds in all.
  ASSERT_TRUE(kit.world.runUntil([&] { return !cut->fadeImage->gameObject().activeSelf(); }, 5.0));
  EXPECT_TRUE(log.contains(LogLevel::Error, "no race manager"));
  EXPECT_TRUE(cut->playerCamera->gameObject().activeSelf());
}

namespace {
// The OpenGL matrices written out entry by entry (column-major, m[column][row]).
Mat4 glOrtho(float l, float r, float b, float t, float n, float f) {
  Mat4 m(0.0f);
  m[0][0] = 2 / (r - l);
  m[1][1] = 2 / (t - b);
  // Together with `m[3][2]` this maps the near plane at z = -n to depth -1 and the far plane at z
  // = -f to +1.
  m[2][2] = -2 / (f - n);
  m[3][0] = -(r + l) / (r - l);
  m[3][1] = -(t + b) / (t - b);
  m[3][2] = -(f + n) / (f - n);
  m[3][3] = 1;
  return m;
}
Mat4 gluPerspective(float fovDeg, float aspect, float n, float f) {
  // `fovDeg` is the full vertical angle; dividing by 360 instead of 180 halves it while converting
  // to radians. An angle of 90 gives tan(45 degrees) = 1 and so c = 1.
  const float c = 1.0f / std::tan(fovDeg * 3.14159265358979f / 360.0f);
  Mat4 m(0.0f);
  m[0][0] = c / aspect;
  m[1][1] = c;
  m[2][2] = (f + n) / (n - f);
  // Copies -z into w, so the later divide by w makes distant things smaller. An orthographic
  // matrix has 0 here and 1 in `m[3][3]`.
  m[2][3] = -1;
  m[3][2] = 2 * f * n / (n - f);
  return m;
}
// The tolerance is absolute for entries up to 1 in size and relative above that, so large entries
// are not held to a tighter bound than float precision allows.
void expectMatrixNear(const Mat4& a, const Mat4& b, float tol) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], tol * std::max(1.0f, std::abs(b[c][r]))) << c << "," << r;
}

struct Switcher {
  RaceKit kit;
  Camera* cam = nullptr;
  PerspectiveSwitcher* sw = nullptr;
  MatrixBlender* blender = nullptr;
  Switcher() {
    // The size has to be set before the load, because the switcher takes the aspect ratio when it
    // builds its matrices and keeps them afterwards.
    Screen::setSize(1600, 900);
    kit.world.load([this] {
      GameObject& o = content::node("IntroCam");
      cam = o.addComponent<Camera>();
      blender = o.addComponent<MatrixBlender>();
      sw = o.addComponent<PerspectiveSwitcher>();
    });
    kit.world.step();
  }
};
}  // namespace

// Checks both matrices against independently written ones, then drives the shared flag through
// raised, still raised, lowered and raised again. Only the change from lowered to raised may start
// a blend, and each one heads for the projection not currently shown.
TEST(Projection, SwitcherBuildsTheOpenGLMatricesOnceAndBlendsOncePerRaising) {
  Switcher s;
  const float aspect = 1600.0f / 900.0f;
  // The view is 22 units high, and its width follows the aspect ratio: 11 * 16 / 9 is about 19.56
  // to either side. The near plane is 0.1 here and 0.03 for the perspective matrix, which is how
  // the clip plane checks below tell the two apart.
  const Mat4 ortho = glOrtho(-11 * aspect, 11 * aspect, -11, 11, 0.1f, 1000);
  const Mat4 persp = gluPerspective(60, aspect, 0.03f, 1000);
  expectMatrixNear(s.sw->orthoMatrix(), ortho, 1e-5f);
  expectMatrixNear(s.sw->perspectiveMatrix(), persp, 1e-5f);
  expectMatrixNear(s.cam->projectionMatrix(), ortho, 1e-6f);
  Screen::setSize(800, 800);  // later sizes leave both matrices alone
  s.kit.world.step();
  expectMatrixNear(s.sw->orthoMatrix(), ortho, 1e-5f);

  PerspectiveSwitcher::blendNow = true;
  s.kit.world.step();
  EXPECT_FLOAT_EQ(s.cam->nearClipPlane, 0.03f);
  // With the frame before it this makes 1 second of a 2 second blend. The smooth step at 0.5 is 3
  // * 0.25 - 2 * 0.125 = 0.5, so the matrix is halfway between the two.
  s.kit.world.run(0.98);  // halfway: the smooth step is at 0.5
  expectMatrixNear(s.cam->projectionMatrix(), MatrixBlender::MatrixLerp(ortho, persp, 0.5f), 0.02f);
  s.kit.world.run(1.2);
  // Compared exactly: a finished blend must leave the target itself, not an interpolated matrix
  // near it.
  EXPECT_EQ(s.cam->projectionMatrix(), s.sw->perspectiveMatrix());
  // A flag that stays raised starts nothing more.
  s.kit.world.run(3.0);
  EXPECT_EQ(s.cam->projectionMatrix(), s.sw->perspectiveMatrix());
  // The next raising blends back to the orthographic projection.
  PerspectiveSwitcher::blendNow = false;
  // The switcher needs a frame in which it sees the flag lowered. Lowering and raising it between
  // two frames would look like a flag that had stayed up.
  s.kit.world.step();
  PerspectiveSwitcher::blendNow = true;
  s.kit.world.step();
  EXPECT_FLOAT_EQ(s.cam->nearClipPlane, 0.1f);
  s.kit.world.run(2.2);
  EXPECT_EQ(s.cam->projectionMatrix(), s.sw->orthoMatrix());
  // The screen size is set through a static call and outlives this fixture, so the usual size is
  // put back for tests that run afterwards.
  Screen::setSize(1600, 900);
}

// Times below 0 give the first matrix and times above 1 the second. In between each entry moves in
// a straight line: at 0.25 the first entry goes from 1 towards 5 and reaches 2.
TEST(Projection, MatrixLerpClampsItsTime) {
  Mat4 a(1.0f), b(0.0f);
  b[0][0] = 5;
  b[3][2] = -4;
  b[2][3] = -1;
  struct Case {
    float time, s;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}};
  for (const auto& c : cases) {
    Mat4 m = MatrixBlender::MatrixLerp(a, b, c.time);
    for (int col = 0; col < 4; ++col)
      for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(m[col][r], a[col][r] + c.s * (b[col][r] - a[col][r])) << c.time;
  }
}

TEST(Projection, BlendWithNoDurationSetsTheTargetAndANewBlendStartsFromTheCurrentMatrix) {
  Switcher s;
  Mat4 target = gluPerspective(40, 2, 0.5f, 100);
  for (float d : {0.0f, -1.0f}) {
    // Put back to identity on each pass, otherwise the second duration would pass on the matrix
    // left by the first.
    s.cam->setProjectionMatrix(Mat4(1.0f));
    s.blender->BlendToMatrix(target, d);
    // No frame is stepped after the call, so a duration of zero or less has to set the target
    // within the call itself.
    EXPECT_EQ(s.cam->projectionMatrix(), target) << d;
  }
  const Mat4 a = glOrtho(-5, 5, -5, 5, 0.1f, 100);
  s.cam->setProjectionMatrix(a);
  s.blender->BlendToMatrix(target, 2.0f);
  s.kit.world.run(1.0);
  // Taken halfway through the 2 second blend. The next blend has to start from this matrix, not
  // from `a` or `target`, or the picture would jump.
  const Mat4 midway = s.cam->projectionMatrix();
  const Mat4 c = gluPerspective(90, 1, 1, 10);
  s.blender->BlendToMatrix(c, 1.0f);
  // The first step of the new blend is a smooth step of 0.02 s from where the old one stood.
  const float t = 0.02f, sm = 3 * t * t - 2 * t * t * t;
  // The smooth step at 0.02 is 0.0012 - 0.000016 = 0.001184, so the camera has hardly left
  // `midway`. The check comes before any frame, so the first step is made by the call itself.
  expectMatrixNear(s.cam->projectionMatrix(), MatrixBlender::MatrixLerp(midway, c, sm), 1e-4f);
  // Long enough for the new blend to end and also for the first one to have reached its 2 seconds,
  // so an old blend still running could leave its own target here.
  s.kit.world.run(1.1);
  EXPECT_EQ(s.cam->projectionMatrix(), c);
}

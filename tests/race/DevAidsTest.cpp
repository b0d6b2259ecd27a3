// The development aids: the camera blend's two paths over time, and the collider outline's box.
#include <gtest/gtest.h>

#include "engine/core/Gizmos.h"
#include "engine/core/TestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "race/dev/CameraTransition.h"
#include "race/dev/ColliderGizmoDrawer.h"

using namespace engine;

namespace {
// A camera with the blend on it, stepped at 0.02 s. The blend's settings are filled in while
// loading, so they are in place when the first step applies the starting projection.
struct Blend {
  TestWorld world{0.02};
  InputSystem* input;
  Camera* camera = nullptr;
  CameraTransition* blend = nullptr;

  explicit Blend(bool orthographic, float duration = 3.0f) {
    input = &world.engine().addModule(std::make_unique<InputSystem>());
    world.load([&] {
      GameObject& o = world.engine().createObject("Cam");
      camera = o.addComponent<Camera>();
      camera->orthographicSize = 8.0f;
      blend = o.addComponent<CameraTransition>();
      blend->mainCamera = Ref<Camera>(camera);
      blend->startAsOrthographic = orthographic;
      blend->transitionDuration = duration;
    });
    world.step();
  }
  // Holds the key for one step. The release is only queued here and arrives with the next step, so
  // a later call counts as a new press.
  void pressSpace() {
    input->injectKey(Key::Space, true);
    world.step();
    input->injectKey(Key::Space, false);
  }
};
}  // namespace

// The widening covers 30 degrees. From flat it takes the second 1.5 of the 3 seconds, so at 1.6 s
// the angle is 30 + 30 * 0.1 / 1.5 = 32; in perspective it takes all 3, so 1.5 s gives 45. While
// flat the angle keeps its earlier 60.
TEST(CameraTransition, BlendsFromFlatToWideningPerspectiveOrOnlyWidens) {
  struct Sample {
    double at;  // seconds after the press
    bool orthographic;
    float fov;
  };
  struct Case {
    bool orthographic;
    std::vector<Sample> samples;
  } cases[] = {
      // Flat for the first half, then from 30 to 60 degrees over the second.
      {true, {{0.5, true, 60.0f}, {1.4, true, 60.0f}, {1.6, false, 32.0f}, {2.25, false, 45.0f}, {3.1, false, 60.0f}}},
      {false, {{0.0, false, 30.0f}, {1.5, false, 45.0f}, {3.1, false, 60.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
    Blend b(c.orthographic);
    EXPECT_EQ(b.camera->orthographic, c.orthographic);
    if (!c.orthographic) {
      // The starting angle is set before any press, not when the blend begins.
      EXPECT_FLOAT_EQ(b.camera->fieldOfView, 30.0f);
    }
    b.pressSpace();
    // The press has already run one step of 0.02 s, which counts towards the first sample's time.
    double elapsed = 0.02;
    for (const Sample& s : c.samples) {
      b.world.run(s.at - elapsed);
      elapsed = s.at;
      EXPECT_EQ(b.camera->orthographic, s.orthographic) << "at " << s.at << " s";
      EXPECT_NEAR(b.camera->fieldOfView, s.fov, 1.5f) << "at " << s.at << " s";
    }
    EXPECT_FALSE(b.blend->transitioning());
  }
}

// A press in mid-blend must not restart it: progress would fall back towards zero, and here it
// goes on rising while the flat view's size goes on shrinking.
TEST(CameraTransition, SpaceDuringABlendChangesNothingAndAfterItBlendsAgain) {
  Blend b(true);
  b.pressSpace();
  b.world.run(1.0);
  const float progress = b.blend->progress();
  const float size = b.camera->orthographicSize;
  b.pressSpace();
  EXPECT_GT(b.blend->progress(), progress);  // still the first blend, going on
  EXPECT_LT(b.camera->orthographicSize, size);
  b.world.run(2.5);
  ASSERT_FALSE(b.blend->transitioning());
  EXPECT_FLOAT_EQ(b.camera->fieldOfView, 60.0f);
  // Again from the same settings: the view angle starts over from 30 at half-way.
  b.pressSpace();
  // Just past half-way at 1.5 s, so the angle has widened by a fifteenth of its range, from 30 to
  // 32.
  b.world.run(1.6);
  EXPECT_TRUE(b.blend->transitioning());
  EXPECT_NEAR(b.camera->fieldOfView, 32.0f, 1.5f);
}

// Zero would be divided by, a negative duration gives a negative ratio, and NaN compares false
// with everything, so none of them can be left to a plain elapsed-over-duration test. Each must
// reach the end state within the press's step and one more.
TEST(CameraTransition, ABlendOfNoTimeEndsAtOnceInPerspective) {
  for (float duration : {0.0f, -1.0f, std::nanf("")}) {
    Blend b(true, duration);
    b.pressSpace();
    b.world.step();
    EXPECT_FALSE(b.blend->transitioning()) << duration;
    EXPECT_FALSE(b.camera->orthographic) << duration;
    EXPECT_FLOAT_EQ(b.camera->fieldOfView, 60.0f) << duration;
  }
}

TEST(ColliderGizmoDrawer, DrawsAUnitBoxInItsObjectsSpaceInTheGivenColour) {
  TestWorld world;
  ColliderGizmoDrawer* drawer = nullptr;
  world.load([&] {
    GameObject& o = world.engine().createObject("Trigger");
    o.transform().setPosition({3, 1, -2});
    o.transform().setRotation(euler(0, 40, 0));
    o.transform().setLocalScale({4, 2, 6});
    drawer = o.addComponent<ColliderGizmoDrawer>();
  });
  Gizmos::clear();
  // Capture and the item list are static, so the list is emptied first and capture is on just for
  // the one draw.
  Gizmos::setCapture(true);
  drawer->onEditorDraw();
  Gizmos::setCapture(false);
  ASSERT_EQ(Gizmos::items().size(), 1u);
  // A copy, because clearing the list below would leave a reference dangling.
  const Gizmos::Item item = Gizmos::items()[0];
  Gizmos::clear();
  EXPECT_EQ(item.shape, Gizmos::Shape::Cube);
  EXPECT_EQ(item.color, Vec4(255.0f, 220.0f, 0.0f, 150.0f));
  // The box itself is a unit cube at the origin. Position, rotation and scale are carried by the
  // item's matrix alone.
  EXPECT_EQ(item.a, Vec3(0.0f));
  EXPECT_EQ(item.b, Vec3(1.0f));
  // A corner of the unit box lands on the corner of the object's box.
  const Vec3 corner = Vec3(item.matrix * Vec4(0.5f, 0.5f, 0.5f, 1.0f));
  // Half of the scale 4, 2, 6 is 2, 1, 3: the corner's offset before the object's rotation and
  // position are applied.
  const Vec3 expected = drawer->transform().position() + drawer->transform().rotation() * Vec3(2, 1, 3);
  EXPECT_NEAR(glm::distance(corner, expected), 0.0f, 1e-4f);
}

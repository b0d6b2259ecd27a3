/*
 * Checks which widget a pointer press reaches when canvases, buttons and panels overlap, and what
 * that press then causes. Tests lay out buttons in canvas units, turn points into screen pixels
 * with at(), and feed them to the UI system as pointer events or as taps by name. Outcomes are
 * read from the counters given to makeButton, from button state and from the drawn quads. Creation
 * order is part of the setup, because a later sibling lies on top of an earlier one.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

using HitTest = UiTest;

// Screen point of a canvas-unit point at 1920x1080 (y flips).
Vec2 at(float x, float y) { return {x, 1080.0f - y}; }

TEST_F(HitTest, TheTopmostTargetTakesThePressAndAPanelBlocksWhatLiesBelow) {
  int under = 0, over = 0;
  makeButton(canvas, "Under", {100, 100}, {200, 100}, &under);
  makeButton(canvas, "Over", {250, 100}, {200, 100}, &over);  // later sibling: on top where they overlap
  // Under spans x 100 to 300 and Over 250 to 450, so x 275 lies in both while x 150 lies in Under
  // alone.
  click(at(275, 150));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  click(at(150, 150));
  EXPECT_EQ(under, 1);

  // A panel opened over both swallows presses; one that takes no raycasts does not.
  Image* panel = makeImage(canvas, "Panel", {0, 0}, {1920, 1080});
  click(at(150, 150));
  click(at(275, 150));
  // The counters run on through the whole test: this 2 is the one click each button got before the
  // panel existed.
  EXPECT_EQ(under + over, 2);
  panel->raycastTarget = false;
  click(at(150, 150));
  EXPECT_EQ(under, 2);
  panel->raycastTarget = true;
  panel->gameObject().setActive(false);
  click(at(150, 150));
  EXPECT_EQ(under, 3);
}

TEST_F(HitTest, HigherSortOrderCanvasIsOnTopWhateverTheSceneOrder) {
  int low = 0, high = 0;
  Canvas* front = makeCanvas("Front", 5);
  // The orders are 5 and -1; the fixture's own canvas sits between them at 0 but holds no widgets
  // here.
  Canvas* back = makeCanvas("Back", -1);  // made last, but sorted below
  makeButton(front, "High", {0, 0}, {100, 100}, &high);
  makeButton(back, "Low", {0, 0}, {100, 100}, &low);
  click(at(50, 50));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  // Switching off only the Canvas component is enough to let the same point fall through to the
  // lower canvas.
  front->setEnabled(false);
  click(at(50, 50));
  EXPECT_EQ(low, 1);

  // With equal orders the later canvas in the hierarchy is on top, however they were switched on.
  int first = 0, second = 0;
  Canvas* a = makeCanvas("First", 9);
  Canvas* b = makeCanvas("Second", 9);
  makeButton(a, "One", {0, 0}, {100, 100}, &first);
  makeButton(b, "Two", {0, 0}, {100, 100}, &second);
  // If ties were broken by activation order, this off-and-on would lift First above Second. Order
  // 9 also puts both above the canvases made earlier.
  a->gameObject().setActive(false);
  a->gameObject().setActive(true);
  click(at(50, 50));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
}

TEST_F(HitTest, ANonInteractableButtonIgnoresThePressAndStillBlocks) {
  int below = 0, locked = 0;
  makeButton(canvas, "Below", {0, 0}, {300, 300}, &below);
  Button* b = makeButton(canvas, "Locked", {0, 0}, {100, 100}, &locked);
  b->setInteractable(false);
  click(at(50, 50));
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(below, 0);
  // The refusal also covers a direct press() and a tap by name, not just the pointer path.
  EXPECT_FALSE(b->press());
  EXPECT_FALSE(UISystem::tap("Locked"));

  b->setInteractable(true);
  click(at(50, 50));
  EXPECT_EQ(locked, 1);

  // A canvas group above switches interaction off for its whole branch.
  auto* group = canvas->gameObject().addComponent<CanvasGroup>();
  // The button's own flag is still true, so the group alone holds the count at 1.
  group->interactable = false;
  click(at(50, 50));
  EXPECT_EQ(locked, 1);
  group->interactable = true;
  group->blocksRaycasts = false;
  // Both buttons cover this point, so a null result shows the group let the ray through the whole
  // branch, not just the top button.
  EXPECT_EQ(ui->raycast(at(50, 50)), nullptr);
}

TEST_F(HitTest, AClickNeedsTheReleaseOverTheSameButton) {
  int a = 0, b = 0;
  Button* first = makeButton(canvas, "A", {0, 0}, {100, 100}, &a);
  makeButton(canvas, "B", {200, 0}, {100, 100}, &b);
  ui->pointer(at(50, 50), true);
  EXPECT_EQ(first->state(), Selectable::State::Pressed);
  // The pointer slides from A to B with the button held. A had the press without the release and B
  // the release without the press, so neither clicks.
  ui->pointer(at(250, 50), true);
  ui->pointer(at(250, 50), false);
  EXPECT_EQ(a + b, 0);
  EXPECT_NE(first->state(), Selectable::State::Pressed);

  // Wandering off and coming back before the release still clicks.
  ui->pointer(at(50, 50), true);
  ui->pointer(at(500, 500), true);
  // The release point differs from the press point (60 against 50); being inside the same button
  // is what counts.
  ui->pointer(at(60, 60), true);
  ui->pointer(at(60, 60), false);
  EXPECT_EQ(a, 1);

  // A label inside the button hands the press on to it.
  auto* label = makeRect(first, "Text", {0, 0}, {100, 100})->gameObject().addComponent<Text>();
  label->text = "Go";
  click(at(50, 50));
  EXPECT_EQ(a, 2);
}

TEST_F(HitTest, ButtonTintsItsImageByStateOverTheColourTheGameSets) {
  Button* b = makeButton(canvas, "B", {0, 0}, {100, 100});
  Image* img = b->image();
  ASSERT_NE(img, nullptr);
  img->color = {0.5f, 0.5f, 0.5f, 1};  // written by game code; read back as it stands
  EXPECT_EQ(img->color, Vec4(0.5f, 0.5f, 0.5f, 1));

  struct Case {
    const char* what;
    bool interactable, down;
    Vec4 tint;
  } cases[] = {
      {"normal", true, false, b->colors.highlightedColor},  // hovering after the click
      {"pressed", true, true, b->colors.pressedColor},
      {"disabled", false, false, b->colors.disabledColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Interactability is set before the pointer moves, so the quads are read with the case's state
    // in place. The release at the end of the pass keeps a held press from leaking into the next
    // case.
    b->setInteractable(c.interactable);
    ui->pointer(at(50, 50), c.down);
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    // The tint multiplies the game's colour channel by channel: a tint of 1 leaves 0.5 as it is,
    // and the clamp caps anything that would exceed 1.
    const Vec4 want = glm::clamp(Vec4(0.5f, 0.5f, 0.5f, 1) * c.tint, Vec4(0), Vec4(1));
    EXPECT_NEAR(q[0].color.r, want.r, 1e-4f);
    EXPECT_NEAR(q[0].color.a, want.a, 1e-4f);
    ui->pointer(at(50, 50), false);
  }
}

TEST_F(HitTest, TapByNamePressesTheFirstActiveInteractableButton) {
  int hidden = 0, shown = 0;
  Button* h = makeButton(canvas, "PauseBtn", {0, 0}, {100, 100}, &hidden);
  makeButton(canvas, "PauseBtn", {200, 0}, {100, 100}, &shown);
  // The inactive button is the earlier match for the name, so the tap has to skip it rather than
  // stop there.
  h->gameObject().setActive(false);
  EXPECT_TRUE(UISystem::tap("PauseBtn"));
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(shown, 1);

  LogCapture log;
  EXPECT_FALSE(UISystem::tap("NoSuchBtn"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "NoSuchBtn"));
}

TEST_F(HitTest, AListenerThatDestroysItsButtonLeavesNothingDangling) {
  int clicks = 0;
  Button* b = makeButton(canvas, "Close", {0, 0}, {100, 100}, &clicks);
  // The counter from makeButton was added first, so it has counted by the time this listener
  // destroys the button in the middle of its own onClick call. After that b must not be used.
  b->onClick.addListener([&] { destroyImmediate(&b->gameObject()); });
  click(at(50, 50));
  EXPECT_EQ(clicks, 1);
  click(at(50, 50));
  world.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(quads().empty());
}

TEST_F(HitTest, NotANumberPointerIsIgnored) {
  int clicks = 0;
  makeButton(canvas, "B", {0, 0}, {100, 100}, &clicks);
  LogCapture log;
  // The bad press is dropped, so the release that follows over the button has no press to
  // complete.
  ui->pointer({std::nanf(""), 10}, true);
  ui->pointer(at(50, 50), false);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.contains("not a number"));
}

}  // namespace
}  // namespace engine::test

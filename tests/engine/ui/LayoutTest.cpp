#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::test {
namespace {

void expectRect(const Rect& r, Vec2 min, Vec2 max, float tol = 0.01f) {
  EXPECT_NEAR(r.min.x, min.x, tol);
  EXPECT_NEAR(r.min.y, min.y, tol);
  EXPECT_NEAR(r.max.x, max.x, tol);
  EXPECT_NEAR(r.max.y, max.y, tol);
}

using CanvasLayout = UiTest;

TEST_F(CanvasLayout, ScaleFollowsTheScreenFromTheReferenceResolution) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1920, 1080, 0.5f, 1.0f},
      {1280, 720, 0.5f, 2.0f / 3.0f},
      {3840, 2160, 0.5f, 2.0f},
      {2560, 1080, 0.0f, 2560.0f / 1920.0f},  // follows the width
      {2560, 1080, 1.0f, 1.0f},               // follows the height
      {2560, 1080, 0.5f, std::sqrt(2560.0f / 1920.0f)},
  };
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // A nonsense reference keeps the layout at one pixel per unit instead of dividing by zero.
  canvas->referenceResolution = {0.0f, 1080.0f};
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasLayout, ALayoutMadeFor1080pShrinksTo720p) {
  UIRect* panel = makeRect(canvas, "Panel", {0, 0}, {0, 0});
  panel->anchorMin = {0.25f, 0.5f};
  panel->anchorMax = {0.75f, 1.0f};
  UIRect* button = makeRect(panel, "Button", {0, 0}, {300, 100});
  button->anchorMin = button->anchorMax = button->pivot = Vec2(0.5f);
  button->anchoredPosition = {0, -100};

  // At 1920x1080 the panel is the top half of the middle half of the screen.
  expectRect(panel->screenRect(), {480, 0}, {1440, 540});
  expectRect(button->screenRect(), {810, 320}, {1110, 420});

  Screen::setSize(1280, 720);
  expectRect(panel->screenRect(), {320, 0}, {960, 360});
  expectRect(button->screenRect(), {540, 213.333f}, {740, 280});
}

TEST_F(CanvasLayout, AnchorsPivotAndScaleTable) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size, scale;
    Vec2 min, max;  // screen pixels inside a 1000x500 parent at (100, 100)-(1100, 600)
  } cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, {500, 300}, {700, 400}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 50}, {1, 1}, {110, 120}, {160, 170}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}, {1, 1}, {150, 125}, {1050, 575}},
      {"pivot right, y up", {1, 0}, {1, 0}, {1, 0}, {0, 100}, {100, 100}, {1, 1}, {1000, 400}, {1100, 500}},
      {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 2}, {550, 250}, {650, 450}},
  };
  UIRect* parent = makeRect(canvas, "Parent", {100, 480}, {1000, 500});
  for (const Case& c : cases) {
    UIRect* r = makeRect(parent, c.what, c.pos, c.size);
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->transform().setLocalScale({c.scale.x, c.scale.y, 1});
    SCOPED_TRACE(c.what);
    expectRect(r->screenRect(), c.min, c.max);
  }
}

TEST_F(CanvasLayout, ParentScaleCarriesItsChildren) {
  UIRect* panel = makeRect(canvas, "Panel", {0, 0}, {0, 0});
  panel->stretch();
  panel->pivot = Vec2(0.5f);
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  UIRect* child = makeRect(panel, "Child", {0, 0}, {0, 0});
  child->stretch();
  // Half the screen about its centre.
  expectRect(child->screenRect(), {480, 270}, {1440, 810});
}

TEST_F(CanvasLayout, LinearGroupsPlaceChildrenInOrderWithPaddingAndSpacing) {
  UIRect* row = makeRect(canvas, "Row", {0, 0}, {1000, 200});
  auto* h = row->gameObject().addComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 20, 20};
  h->spacing = 20;
  h->childControlWidth = h->childControlHeight = true;
  std::vector<UIRect*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(makeRect(row, "k" + std::to_string(i), {0, 0}, {5, 5}));
  GameObject& hidden = makeRect(row, "hidden", {0, 0}, {5, 5})->gameObject();
  hidden.setActive(false);
  h->arrange();
  // (1000 - 20 padding - 40 spacing) / 3 = 313.33 each; rows are laid out from the top (y down).
  const float w = 940.0f / 3.0f;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectRect(kids[i]->screenRect(), {10 + i * (w + 20), 880 + 20}, {10 + i * (w + 20) + w, 1080 - 20});
  }

  // A column of fixed-size children, centred across.
  UIRect* col = makeRect(canvas, "Col", {0, 0}, {400, 600});
  auto* v = col->gameObject().addComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->childAlignment = TextAnchor::UpperCenter;
  UIRect* a = makeRect(col, "a", {0, 0}, {100, 50});
  UIRect* b = makeRect(col, "b", {0, 0}, {200, 80});
  v->arrange();
  expectRect(a->screenRect(), {150, 480}, {250, 530});
  expectRect(b->screenRect(), {100, 540}, {300, 620});
}

TEST_F(CanvasLayout, GridFillsRowsAndHonoursAFixedColumnCount) {
  UIRect* grid = makeRect(canvas, "Grid", {0, 0}, {1000, 1000});
  auto* g = grid->gameObject().addComponent<GridLayoutGroup>();
  g->cellSize = {200, 100};
  g->spacing = {50, 10};
  std::vector<UIRect*> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(makeRect(grid, "c" + std::to_string(i), {0, 0}, {1, 1}));

  g->arrange();  // flexible: four columns of 250 fit in 1000
  expectRect(cells[3]->screenRect(), {750, 80}, {950, 180});
  expectRect(cells[4]->screenRect(), {0, 190}, {200, 290});

  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 5;
  g->arrange();
  expectRect(cells[9]->screenRect(), {1000, 190}, {1200, 290});

  // A count below one is logged and the grid falls back to one column.
  LogCapture log;
  g->constraintCount = 0;
  g->arrange();
  EXPECT_TRUE(log.contains("constraint count"));
  expectRect(cells[1]->screenRect(), {0, 190}, {200, 290});
}

TEST_F(CanvasLayout, TheUISystemArrangesGroupsBeforeHitTesting) {
  UIRect* row = makeRect(canvas, "Row", {0, 0}, {400, 100});
  row->gameObject().addComponent<HorizontalLayoutGroup>()->spacing = 0;
  int first = 0, second = 0;
  makeButton(row, "First", {0, 0}, {200, 100}, &first);
  makeButton(row, "Second", {0, 0}, {200, 100}, &second);
  // Both were put at the same spot; the group lines them up, so the right half is "Second".
  click({300, 1030});
  click({100, 1030});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(UiTest, ABrokenRectIsLoggedOnceAndNoNaNReachesTheScreen) {
  Image* img = makeImage(canvas, "Broken", {0, 0}, {100, 100});
  Image* child = makeImage(img, "Child", {10, 10}, {20, 20});
  img->gameObject().getComponent<UIRect>()->sizeDelta.x = std::nanf("");
  LogCapture log;
  for (int i = 0; i < 3; ++i)
    for (const OverlayQuad& q : quads())
      for (float v : {q.min.x, q.min.y, q.max.x, q.max.y}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(log.count("not a number"), 1);
  // The broken rect stands in for its parent, so the child still lands somewhere sensible.
  EXPECT_NEAR(child->gameObject().getComponent<UIRect>()->screenRect().min.x, 10, 0.01f);
}

}  // namespace
}  // namespace engine::test

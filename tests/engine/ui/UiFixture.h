/*
 * Sets up a UI system with one root canvas, then lets tests grow a widget tree under it. The
 * helpers build on each other: a button is an image with a Button added, and an image is a rect
 * with an Image added, all on one object. The fixture's click() and quads() feed and read the same
 * UI system that SetUp registers.
 */
#pragma once
// A canvas on a test screen and small helpers to hang widgets on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine::test {

inline Canvas* makeCanvas(const std::string& name, int sortOrder = 0) {
  GameObject& o = createObject(name);
  o.addComponent<UIRect>();
  Canvas* c = o.addComponent<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}
// A child rect anchored at the parent's lower-left corner: `pos` is its lower-left, in units.
inline UIRect* makeRect(Component* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = createObject(name, &parent->transform());
  UIRect* r = o.addComponent<UIRect>();
  // With the anchors together, sizeDelta is the full size. Once a test spreads them it is added to
  // the anchored span instead: -100 across a 1000-unit parent gives 900.
  r->anchorMin = r->anchorMax = r->pivot = Vec2(0.0f);
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}
inline Image* makeImage(Component* parent, const std::string& name, Vec2 pos, Vec2 size) {
  return makeRect(parent, name, pos, size)->gameObject().addComponent<Image>();
}
inline Button* makeButton(Component* parent, const std::string& name, Vec2 pos, Vec2 size,
                          int* clicks = nullptr) {
  Image* img = makeImage(parent, name, pos, size);
  Button* b = img->gameObject().addComponent<Button>();
  // The listener keeps the raw pointer, so the counter must outlive any click on the button.
  if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
  return b;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 1920x1080 the canvas scale is 1, so one canvas unit is one pixel. A derived fixture must
    // call this SetUp before using ui or canvas, which are null until then.
    Screen::setSize(1920, 1080);
    ui = &world.engine().addModule(std::make_unique<UISystem>());
    world.load([&] { canvas = makeCanvas("Canvas"); });
  }
  // The screen size is shared beyond this fixture, so it is put back for whatever test runs next.
  void TearDown() override { Screen::setSize(1280, 720); }

  // Press and release at one point (screen pixels).
  void click(Vec2 p) {
    ui->pointer(p, true);
    ui->pointer(p, false);
  }
  std::vector<OverlayQuad> quads() const {
    std::vector<OverlayQuad> out;
    ui->draw(out);
    return out;
  }

  TestWorld world;
  UISystem* ui = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::test

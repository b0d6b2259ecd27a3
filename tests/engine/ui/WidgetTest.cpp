#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

Vec2 at(float x, float y) { return {x, 1080.0f - y}; }

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 1000-unit track from x 100, with a fill and a handle inside it.
    UIRect* root = makeRect(canvas, "Volume", {100, 100}, {1000, 40});
    root->gameObject().addComponent<Image>();  // the track takes the presses
    slider = root->gameObject().addComponent<Slider>();
    UIRect* area = makeRect(root, "Fill Area", {0, 0}, {0, 0});
    area->stretch();
    slider->fillRect = Ref<UIRect>(makeImage(area, "Fill", {0, 0}, {0, 0})->gameObject().getComponent<UIRect>());
    slider->fillRect->sizeDelta = Vec2(0.0f);
    slider->handleRect = Ref<UIRect>(makeRect(area, "Handle", {0, 0}, {20, 0}));
    slider->handleRect->pivot = Vec2(0.5f);
    slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndReportEachChange) {
  ui->pointer(at(350, 120), true);  // a quarter along
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  ui->pointer(at(850, 120), true);  // dragged past the threshold to three quarters
  ui->pointer(at(5000, 120), true);  // beyond the end: clamped
  ui->pointer(at(5000, 120), false);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[1], 0.75f, 1e-4f);

  // The fill ends and the handle sits at the value.
  slider->setValue(0.5f);
  const Rect fill = slider->fillRect->screenRect();
  EXPECT_NEAR(fill.min.x, 100, 0.01f);
  EXPECT_NEAR(fill.max.x, 600, 0.01f);
  EXPECT_NEAR(slider->handleRect->screenRect().center().x, 600, 0.01f);

  // Setting the same value again, or without notifying, reports nothing.
  changes.clear();
  slider->setValue(0.5f);
  slider->setValueWithoutNotify(0.2f);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST_F(SliderTest, RangeAndWholeNumbersConstrainTheValue) {
  slider->setMaxValue(2.0f);
  slider->setWholeNumbers(true);
  struct Case {
    float set, want;
  } cases[] = {{1.4f, 1.0f}, {1.6f, 2.0f}, {-3.0f, 0.0f}, {7.0f, 2.0f}};
  for (const Case& c : cases) {
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.want) << c.set;
  }
  ui->pointer(at(100 + 1000 * 0.3f, 120), true);  // 0.6 of 2 rounds to 1
  ui->pointer(at(100 + 1000 * 0.3f, 120), false);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);

  // A collapsed range and a value that is not a number are survived.
  LogCapture log;
  slider->setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  slider->setMinValue(2.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
  EXPECT_TRUE(log.contains("not a number"));
}

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UIRect* r = makeRect(canvas, "Nickname", {100, 100}, {600, 80});
    r->gameObject().addComponent<Image>();
    field = r->gameObject().addComponent<InputField>();
    UIRect* tr = makeRect(r, "Text", {0, 0}, {0, 0});
    tr->stretch();
    label = tr->gameObject().addComponent<Text>();
    label->fontSize = 40;
    label->raycastTarget = false;
    field->textComponent = Ref<Text>(label);
    field->onValueChanged.addListener([this](const std::string& s) { values.push_back(s); });
    field->onEndEdit.addListener([this](const std::string& s) { ended.push_back(s); });
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, PressFocusesAndTypingEditsUpToTheLimit) {
  ui->typeText("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  click(at(200, 140));
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(ui->focusedField(), field);

  field->characterLimit = 6;
  ui->typeText("Zoë\b\bé");  // two characters erased, é typed
  EXPECT_EQ(field->text(), "Zé");
  EXPECT_EQ(label->text, "Zé");
  ui->typeText("rider!!");  // only four more fit
  EXPECT_EQ(field->text(), "Zéride");
  ui->typeText("s");
  EXPECT_EQ(field->text(), "Zéride");

  ui->editKey(UISystem::EditKey::Left);
  ui->editKey(UISystem::EditKey::Left);
  ui->editKey(UISystem::EditKey::Backspace);
  ui->editKey(UISystem::EditKey::Delete);
  EXPECT_EQ(field->text(), "Zére");
  ui->typeText("\t\x7f");  // control characters are not text
  EXPECT_EQ(field->text(), "Zére");
  EXPECT_EQ(values.back(), "Zére");
  EXPECT_TRUE(ended.empty());

  ui->typeText("\n");
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "Zére");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndSetTextKeepsTheLimit) {
  click(at(200, 140));
  ui->typeText("YOU");
  click(at(1500, 900));  // empty space
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"YOU"});
  ui->typeText("x");
  EXPECT_EQ(field->text(), "YOU");

  field->characterLimit = 3;
  field->setText("ABCDE");
  EXPECT_EQ(field->text(), "ABC");

  // The placeholder shows only while the field is empty.
  Text* hint = makeRect(field, "Placeholder", {0, 0}, {600, 80})->gameObject().addComponent<Text>();
  field->placeholder = Ref<Graphic>(hint);
  field->setText("");
  EXPECT_TRUE(hint->enabled());
  field->setText("X");
  EXPECT_FALSE(hint->enabled());
  // A disabled field takes no focus.
  field->setInteractable(false);
  click(at(200, 140));
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TheCaretIsDrawnAtTheEndOfTheTextWhileFocused) {
  field->setText("AB");
  const auto before = quads();
  click(at(200, 140));
  const auto focused = quads();
  ASSERT_EQ(focused.size(), before.size() + 1);  // the caret, after the background and glyphs
  const OverlayQuad* caret = nullptr;
  for (const auto& q : focused)
    if (!q.texture && q.max.x - q.min.x < 5) caret = &q;
  ASSERT_NE(caret, nullptr);
  const Vec2 end = before.back().max;  // last glyph
  EXPECT_GT(caret->min.x, end.x - 1);
  EXPECT_LT(caret->min.x, end.x + 10);
  EXPECT_NEAR(caret->min.y, 1080 - 180, 0.5f);
}

TEST_F(UiTest, ScrollViewDragMovesContentWithinBoundsAndCancelsTheButtonPress) {
  UIRect* view = makeRect(canvas, "View", {0, 0}, {400, 400});
  view->gameObject().addComponent<Image>();
  auto* scroll = view->gameObject().addComponent<ScrollRect>();
  scroll->horizontal = false;
  UIRect* content = makeRect(view, "Content", {0, 0}, {400, 1000});
  content->anchorMin = content->anchorMax = content->pivot = Vec2(0.0f, 1.0f);  // hangs from the top
  scroll->content = Ref<UIRect>(content);
  int clicks = 0;
  makeButton(content, "Item", {0, 900}, {400, 100}, &clicks);  // the top row

  // Drag up by 200 px: the content follows and the button under the finger does not click.
  ui->pointer(at(200, 350), true);
  ui->pointer(at(200, 450), true);
  ui->pointer(at(200, 550), true);
  ui->pointer(at(200, 550), false);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);
  EXPECT_NEAR(content->anchoredPosition.x, 0, 0.01f);

  // It cannot be pulled past either end.
  scroll->scrollBy({0, -5000});
  EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
  scroll->scrollBy({0, 5000});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);

  // Normalised positions run from the bottom (0) to the top (1) of the content.
  scroll->setVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
  scroll->setVerticalNormalizedPosition(0.75f);
  EXPECT_NEAR(content->anchoredPosition.y, 150, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
  scroll->setVerticalNormalizedPosition(1.0f);

  // A press without a drag still clicks.
  click(at(200, 350));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(UiTest, ForcedLayoutPlacesNewTilesBeforeTheNextFrame) {
  UIRect* column = makeRect(canvas, "Tiles", {0, 0}, {200, 1000});
  column->gameObject().addComponent<VerticalLayoutGroup>()->spacing = 10;
  std::vector<UIRect*> tiles;
  for (int i = 0; i < 3; ++i) tiles.push_back(makeRect(column, "Day", {0, 0}, {200, 100}));
  EXPECT_NEAR(tiles[2]->screenRect().min.y, 980, 0.01f);  // all stacked at the start until arranged
  Canvas::forceUpdateCanvases();
  EXPECT_NEAR(tiles[2]->screenRect().min.y, 80 + 220, 0.01f);
}

}  // namespace
}  // namespace engine::test

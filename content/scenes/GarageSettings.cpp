// The garage's settings window: music and effects volumes, the control type, the graphics quality and
// the terms of service, wired to the scene's audio and settings service.
#include "common/Keys.h"
#include "content/scenes/Garage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/MenuManager.h"
#include "frontend/SoundManager.h"

using namespace engine;

namespace content::garage {
namespace {

// Gives the rows a common left edge and text style; y is measured down from the window's top.
Text& rowLabel(GameObject& w, const char* name, const char* text, float y) {
  Text& t = ui::label(name, w, text, 46, {0.0f, 0.0f}, {60, y}, {300, 80});
  t.alignment = TextAnchor::MiddleLeft;
  return t;
}

// A volume row: the slider bound to the service, its percentage, and a switch between off and full.
void volumeRow(GameObject& w, SoundManager& sm, const char* title, const char* key, float y, bool music) {
  rowLabel(w, music ? "MusicLabel" : "SoundLabel", title, y);
  // Both lambdas are wrapped in std::function because each has a type of its own, and the
  // conditional operator needs one common type.
  Slider& s = ui::slider(music ? "MusicControl" : "SoundControl", w, {0.0f, 0.0f}, {330, y + 15}, {560, 50},
                         music ? std::function<void(float)>([&sm](float v) { sm.MusicControl(v); })
                               : std::function<void(float)>([&sm](float v) { sm.SoundControl(v); }),
                         &sm);
  Text& percent = ui::label(music ? "MusicText" : "SoundText", w, "100 %", 44, {0.0f, 0.0f}, {910, y}, {170, 80});
  if (music) {
    sm.musicSlider = Ref<Slider>(s);
    sm.MusicText = Ref<Text>(percent);
  } else {
    sm.soundSlider = Ref<Slider>(s);
    sm.SoundText = Ref<Text>(percent);
  }
  // With nothing stored the volume counts as full, so the switch first shows ON. The stored value
  // is used here just for the look of the switch; the slider's position is not set from it.
  const bool on = Settings::getFloat(key, 1.0f) > 0.0f;
  // Made without a click handler, since the switch and the slider each need a reference to the
  // other. The two are joined below, once both exist.
  Button& toggle = ui::button(music ? "MusicToggle" : "SoundToggle", w, on ? "ON" : "OFF", {0.0f, 0.0f}, {1100, y + 5},
                              {150, 70}, on ? kGreen : kGrey, nullptr);
  Ref<Slider> slider(s);
  Ref<Button> button(toggle);
  // A click at any volume above zero goes to 0, and the next goes to 1: from 0.35 the volume
  // becomes 0 and then full, without returning to 0.35.
  toggle.onClick.bind(s, [slider] { slider->setValue(slider->value() > 0.0f ? 0.0f : 1.0f); });
  // The switch's look follows the slider's change event and not the click, so dragging the slider
  // to zero turns it to OFF as well.
  s.onValueChanged.bind(toggle, [button](float v) {
    if (Image* img = button->image()) img->color = v > 0.0f ? kGreen : kGrey;
    if (Transform* t = button->transform().find(button->gameObject().name + "Text"))
      if (auto* label = t->gameObject().getComponent<Text>()) label->text = v > 0.0f ? "ON" : "OFF";
  });
}

// A choice button with its two looks: the chosen one (gold) and the others (dark).
Button& choiceButton(const std::string& name, GameObject& w, const char* caption, Vec2 pos, Vec2 size,
                     Ref<GameObject>& selected, Ref<GameObject>* deselected) {
  // The button has no caption of its own; the text is added after the two looks, as a separate
  // child.
  Button& b = ui::button(name, w, "", {0.0f, 0.0f}, pos, size, kDark, nullptr);
  GameObject& on = ui::image("Selected", b.gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kGold).gameObject();
  selected = Ref<GameObject>(on);
  // The second look is optional. The control buttons pass null and rely on the dark button itself,
  // while the quality buttons have a mark for each state.
  if (deselected) *deselected = Ref<GameObject>(ui::image("Deselected", b.gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kDark).gameObject());
  ui::label(name + "Text", b.gameObject(), caption, 40, {0.5f, 0.5f}, {0, 0}, size);
  // The gold mark starts hidden; the caller stores it in the sound manager, whose setters are
  // called on a click.
  on.setActive(false);
  return b;
}

}  // namespace

// Uses the sound manager for every setting, so g.sound must be set before this runs. The menu
// manager handles just the terms of service and closing.
void buildSettings(Garage& g) {
  MenuManager& m = *g.menu;
  SoundManager& sm = *g.sound;
  Panel p = menuPanel("SettingsPanel", *g.canvas, "SettingsIn", "SettingsOut", m.SettingsPanel, m.settingsAnimator);
  GameObject& w = window("SettingsWindow", *p.root, {1320, 960}, "SETTINGS");

  volumeRow(w, sm, "MUSIC", keys::Music, 150, true);
  volumeRow(w, sm, "EFFECTS", keys::Sound, 250, false);

  rowLabel(w, "ControlsLabel", "CONTROLS", 370);
  const char* controls[] = {"BUTTONS", "WHEEL"};
  for (int i = 0; i < 2; ++i) {
    // The mark is caught in a local first, because the field it belongs in depends on i:
    // touchCheck for BUTTONS, steeringCheck for WHEEL.
    Ref<GameObject> mark;
    Button& b = choiceButton("SetMobileController" + std::to_string(i), w, controls[i], {330.0f + 300.0f * i, 365},
                             {270, 90}, mark, nullptr);
    b.onClick.bind(sm, [&sm, i] { sm.SetMobileController(i); });
    (i == 0 ? sm.touchCheck : sm.steeringCheck) = mark;
  }

  rowLabel(w, "QualityLabel", "QUALITY", 490);
  // The player's own choice comes first, then the tier found by the benchmark, then 0, the lowest.
  // With no stored choice and a tier of 2, the slider starts at HIGH.
  int stored = Settings::getInt(keys::Quality, Settings::getInt(keys::BenchmarkTier, 0));
  Slider& quality = ui::slider("OnQualitySliderChanged", w, {0.0f, 0.0f}, {330, 615}, {860, 50}, nullptr);
  // The range is widened before the value is set, so that a stored 2 lies within it.
  quality.setMaxValue(2.0f);
  quality.setWholeNumbers(true);
  quality.setValueWithoutNotify(static_cast<float>(stored));
  Image& handle = icon("Handle", quality.gameObject(), "ui/disc", {0.5f, 0.5f}, {0, 0}, {70, 70}, kGold);
  UIRect& knob = *handle.gameObject().getComponent<UIRect>();
  knob.sizeDelta = {70, 20};  // the slider stretches it over its height, 50, plus this
  quality.handleRect = Ref<UIRect>(knob);
  Ref<Slider> qualitySlider(quality);
  const char* levels[] = {"LOW", "MEDIUM", "HIGH"};
  // Pointers to the manager's fields, in the order of the quality levels, let one loop fill all
  // six through choiceButton.
  Ref<GameObject>* selects[] = {&sm.lowSelect, &sm.mediumSelect, &sm.highSelect};
  Ref<GameObject>* deselects[] = {&sm.lowDeselect, &sm.mediumDeselect, &sm.highDeselect};
  for (int q = 0; q < 3; ++q) {
    // The buttons start at 330, 625 and 920, and the last ends at 1190, in line with the slider's
    // end at 330 + 860.
    Button& b = choiceButton("SetQuality" + std::to_string(q), w, levels[q], {330.0f + 295.0f * q, 485}, {270, 90},
                             *selects[q], deselects[q]);
    // The slider is moved without a notification, as its listener would call SetQuality a second
    // time.
    b.onClick.bind(sm, [&sm, q, qualitySlider] {
      sm.SetQuality(q);
      if (qualitySlider) qualitySlider->setValueWithoutNotify(static_cast<float>(q));
    });
  }
  // The slider stores its level; the buttons' marks follow it.
  quality.onValueChanged.bind(sm, [&sm, qualitySlider](float v) {
    // Whole-number steps keep v at 0, 1 or 2, so the cast below loses nothing.
    sm.OnQualitySliderChanged(qualitySlider.get());
    sm.SetQuality(static_cast<int>(v));
  });
  ui::label("QualityLow", w, "LOW", 30, {0.0f, 0.0f}, {330, 670}, {200, 50}, rgb(200, 200, 200));
  // Starts at 990 and ends at 1190, under the right end of the slider.
  ui::label("QualityHigh", w, "HIGH", 30, {0.0f, 0.0f}, {990, 670}, {200, 50}, rgb(200, 200, 200));

  // The handler is called PrivacyPolicy although the button offers the terms of service. The
  // privacy policy has its own button on the profile panel, which calls ReadPrivacyPolicy.
  ui::button("PrivacyPolicy", w, "TERMS OF SERVICE", {0.0f, 1.0f}, {60, -50}, {480, 100}, kGrey,
             [&m] { m.PrivacyPolicy(); }, &m);
  ui::button("CloseSettingPanel", w, "CLOSE", {1.0f, 1.0f}, {-60, -50}, {340, 100}, kBlue,
             [&m] { m.CloseSettingPanel(); }, &m);
}

}  // namespace content::garage

// The garage's settings window on the real scene: volumes, control type and quality reach the audio
// and settings service and the store, and the window shows what is stored.
#include <gtest/gtest.h>

#include "GarageKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/SoundManager.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
// Values the window should show on opening must be stored before this call.
SoundManager& openSettings(GarageKit& kit) {
  kit.openScreen("OpenSettings");
  return *SoundManager::Instance;
}

// The caption is a child named after its switch, such as MusicToggleText under MusicToggle. Only
// active buttons are found, so the window must be open.
std::string toggleCaption(const char* toggle) {
  return Button::findActiveByName(toggle)->transform().find(std::string(toggle) + "Text")->gameObject().getComponent<Text>()->text;
}
}  // namespace

TEST(SettingsPanel, VolumeSlidersStoreAndShowTheirValueAndTheirSwitchesGoOffAndOn) {
  struct Case {
    const char* slider;
    const char* toggle;
    const char* key;
    // Pointers to members let one test body read either the music or the sound widgets, through
    // sm.*c.field and sm.*c.text.
    Ref<Slider> SoundManager::*field;
    Ref<Text> SoundManager::*text;
  } cases[] = {{"MusicControl", "MusicToggle", "Music", &SoundManager::musicSlider, &SoundManager::MusicText},
               {"SoundControl", "SoundToggle", "Sound", &SoundManager::soundSlider, &SoundManager::SoundText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    GarageKit kit;
    Settings::setFloat(c.key, 0.5f);
    SoundManager& sm = openSettings(kit);
    Slider& s = *(sm.*c.field);
    EXPECT_EQ(s.gameObject().name, c.slider);
    EXPECT_FLOAT_EQ(s.value(), 0.5f);  // the stored volume, applied on wake
    EXPECT_EQ((sm.*c.text)->text, "50 %");
    EXPECT_EQ(toggleCaption(c.toggle), "ON");
    s.setValue(0.0f);
    // Reading with a default of -1 proves that the 0 was written and is not just a missing key.
    EXPECT_EQ(Settings::getFloat(c.key, -1.0f), 0.0f);
    EXPECT_EQ((sm.*c.text)->text, "0 %");
    EXPECT_EQ(toggleCaption(c.toggle), "OFF");
    if (std::string(c.key) == "Music") {
      EXPECT_EQ(AudioListener::volume(), 0.0f);  // the master volume follows the music
    }
    // Switching on from silence goes to full volume, 1.0, not back to the 0.5 stored at the start.
    ASSERT_TRUE(GarageKit::tap(c.toggle));
    EXPECT_EQ(Settings::getFloat(c.key, -1.0f), 1.0f);
    EXPECT_EQ(toggleCaption(c.toggle), "ON");
  }
}

TEST(SettingsPanel, ControlAndQualityChoicesAreMarkedStoredAndApplied) {
  GarageKit kit;
  Settings::setInt("BenchmarkTier", 1);
  SoundManager& sm = openSettings(kit);
  // Only the tier was stored above, so a 1 here shows that opening the window also wrote the
  // quality.
  EXPECT_EQ(Settings::getInt("Quality", -1), 1);  // taken from the tier when absent
  // No control type was stored, so touch is the default mark.
  EXPECT_TRUE(sm.touchCheck->activeSelf());
  EXPECT_FALSE(sm.steeringCheck->activeSelf());

  ASSERT_TRUE(GarageKit::tap("SetMobileController1"));
  EXPECT_EQ(Settings::getInt("ControlType", -1), 1);
  EXPECT_FALSE(sm.touchCheck->activeSelf());
  EXPECT_TRUE(sm.steeringCheck->activeSelf());

  // Six flags in the order low, medium, high: first the selected marks, then the deselected ones.
  // Each level has exactly one of its two on, so level 1 reads 0,1,0 and then 1,0,1.
  auto marks = [&] {
    return std::vector<bool>{sm.lowSelect->activeSelf(), sm.mediumSelect->activeSelf(), sm.highSelect->activeSelf(),
                             sm.lowDeselect->activeSelf(), sm.mediumDeselect->activeSelf(), sm.highDeselect->activeSelf()};
  };
  EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, true, false, true}));
  ASSERT_TRUE(GarageKit::tap("SetQuality2"));
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
  EXPECT_EQ(Settings::getInt("Quality", -1), 2);
  // The tier follows a choice made by hand, so the two stored values stay equal.
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -1), 2);
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, true, true, false}));

  // The quality slider shows the level, stores the whole level it is moved to, and the buttons follow.
  Slider* quality = nullptr;
  // The slider is found by its object's name, which is that of its handler.
  for (Slider* s : findObjectsOfType<Slider>())
    if (s->gameObject().name == "OnQualitySliderChanged") quality = s;
  ASSERT_TRUE(quality);
  EXPECT_EQ(quality->value(), 2.0f);
  // A value between levels: 0.4 must end as the whole level 0 in the service and in both stored
  // keys.
  quality->setValue(0.4f);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
  EXPECT_EQ(Settings::getInt("Quality", -1), 0);
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -1), 0);
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false, true, true}));
}

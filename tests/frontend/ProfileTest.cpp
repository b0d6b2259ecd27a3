// The player's profile on the real garage: the nickname typed into its field, the avatar picked, both
// stored and shown on the main menu, and the privacy page.
#include <gtest/gtest.h>

#include "GarageKit.h"
#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/PlayerProfile.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
PlayerProfile& profile() { return *findObjectOfType<PlayerProfile>(); }
int checked(const PlayerProfile& p) {
  int on = -1;
  for (std::size_t i = 0; i < p.avatarCheckArr.size(); ++i)
    if (p.avatarCheckArr[i]->activeSelf()) on = on == -1 ? static_cast<int>(i) : -2;
  return on;
}
bool shows(const Ref<Image>& image, const Sprite& sprite) { return image->sprite.texture == sprite.texture; }
}  // namespace

TEST(Profile, AFirstVisitPicksAnAvatarAtOnceAndAnEmptyNameConfirmsAsYou) {
  GarageKit kit;
  MenuManager& m = kit.open();
  PlayerProfile& p = profile();
  EXPECT_EQ(p.nicknameTextMenu->text, "Bot");  // as the scene shows it
  kit.world.run(1.6);
  ASSERT_TRUE(m.UserProfilePanel->activeSelf());
  ASSERT_TRUE(GarageKit::tap("OnChnageAvatar2"));
  EXPECT_EQ(Settings::getInt(keys::Avatar, -1), 2);  // stored before any confirmation
  EXPECT_EQ(checked(p), 2);
  EXPECT_TRUE(shows(p.avatarHolderPanel, p.avatarsArr[2]));
  EXPECT_FALSE(shows(p.avatarHolderMenu, p.avatarsArr[2]));  // the menu follows on confirming
  ASSERT_TRUE(GarageKit::tap("OnGoAhead"));
  EXPECT_EQ(p.nicknameIF->text(), "YOU");
  EXPECT_EQ(Settings::getString(keys::Nickname), "YOU");
  EXPECT_EQ(p.nicknameTextMenu->text, "YOU");
  EXPECT_TRUE(shows(p.avatarHolderMenu, p.avatarsArr[2]));
  kit.world.run(1.0);
  EXPECT_FALSE(m.UserProfilePanel->activeSelf());
  EXPECT_TRUE(m.MainMenuPanel->activeSelf());
}

TEST(Profile, ATypedNameKeepsItsCharactersWholeWithinItsLengthAndIsShownOnTheNextVisit) {
  GarageKit kit;
  kit.open();
  kit.world.run(1.6);
  PlayerProfile& p = profile();
  InputField& field = *p.nicknameIF;
  field.activate();
  field.typeText("Zoë Ångström the Great");
  EXPECT_EQ(field.text(), "Zoë Ångström t");  // 14 characters, the two-byte ones whole
  field.typeText("\b\b\b");
  EXPECT_EQ(field.text(), "Zoë Ångströ");
  ASSERT_TRUE(GarageKit::tap("OnChnageAvatar4"));
  ASSERT_TRUE(GarageKit::tap("OnGoAhead"));
  kit.world.run(1.0);

  // The next visit applies the stored profile at once, and no profile panel comes.
  MenuManager& m = kit.open();
  PlayerProfile& again = profile();
  EXPECT_EQ(again.nicknameTextMenu->text, "Zoë Ångströ");
  EXPECT_EQ(again.nicknameIF->text(), "Zoë Ångströ");
  EXPECT_EQ(checked(again), 4);
  EXPECT_TRUE(shows(again.avatarHolderMenu, again.avatarsArr[4]));
  kit.world.run(2.0);
  EXPECT_FALSE(m.UserProfilePanel->activeSelf());
}

TEST(Profile, AStoredAvatarTheGarageDoesNotHaveShowsTheFirstAndThePrivacyPageOpens) {
  GarageKit kit;
  Settings::setString(keys::Nickname, "Ada");
  Settings::setInt(keys::Avatar, 17);
  LogCapture log;
  kit.open();
  PlayerProfile& p = profile();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "there is no avatar 17"));
  EXPECT_EQ(checked(p), 0);
  EXPECT_TRUE(shows(p.avatarHolderMenu, p.avatarsArr[0]));
  EXPECT_EQ(Settings::getInt(keys::Avatar, -1), 0);
  p.ReadPrivacyPolicy();
  auto& browser = dynamic_cast<LocalBrowser&>(Services::browser());
  ASSERT_EQ(browser.opened().size(), 1u);
  EXPECT_NE(browser.opened()[0].find("/Privacy-Policy.html"), std::string::npos);
}

/*
 * Keeps the profile panel, the main menu and the stored settings in step. The presence of a stored
 * nickname marks a profile as set up; without one the menu shows "Bot" and avatar 0. An avatar is
 * stored as soon as it is picked, while the nickname is stored only when the player confirms.
 */
#include "frontend/PlayerProfile.h"

#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/Services.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/MenuManager.h"
#include "frontend/SoundManager.h"

using namespace engine;

void PlayerProfile::onStart() {
  if (!Settings::hasKey(keys::Nickname)) return;
  if (nicknameIF) nicknameIF->setText(Settings::getString(keys::Nickname));
  // Restoring uses the same path as a pick, so a stored number outside the list is also replaced
  // by 0 in the settings.
  OnChnageAvatar(Settings::getInt(keys::Avatar, 0));
  UpdateUserProfile();
}

int PlayerProfile::avatarAt(int index) const {
  if (index >= 0 && index < static_cast<int>(avatarsArr.size())) return index;
  Log::warning("PlayerProfile: there is no avatar " + std::to_string(index) + "; showing avatar 0");
  // Returned even when the avatar list is empty, so callers still check the size before indexing.
  return 0;
}

void PlayerProfile::OnChnageAvatar(int index) {
  index = avatarAt(index);
  for (const auto& check : avatarCheckArr) setActive(check, false);
  if (index < static_cast<int>(avatarCheckArr.size())) setActive(avatarCheckArr[static_cast<std::size_t>(index)], true);
  Settings::setInt(keys::Avatar, index);
  if (avatarHolderPanel && index < static_cast<int>(avatarsArr.size()))
    avatarHolderPanel->sprite = avatarsArr[static_cast<std::size_t>(index)];
  playClip(ClipName::ClickBtnSound);
}

void PlayerProfile::OnGoAhead() {
  // Filled in before the field is read below, so an empty entry is stored as "YOU".
  if (nicknameIF && nicknameIF->text().empty()) nicknameIF->setText("YOU");
  playClip(ClipName::StartBtnSound);
  if (MenuManager* m = MenuManager::instance.get()) m->CloseProfilePanel();
  if (SoundManager* sm = SoundManager::Instance.get()) startRoutine(sm->PlayClipWithWait(ClipName::PanelMoveSound, 0.3f));
  Settings::setString(keys::Nickname, nicknameIF ? nicknameIF->text() : std::string("YOU"));
  // Must follow the store, because it reads the nickname back from the settings.
  UpdateUserProfile();
}

void PlayerProfile::UpdateUserProfile() {
  const bool named = Settings::hasKey(keys::Nickname);
  if (nicknameTextMenu) nicknameTextMenu->text = named ? Settings::getString(keys::Nickname) : "Bot";
  const int avatar = named ? avatarAt(Settings::getInt(keys::Avatar, 0)) : 0;
  if (avatarHolderMenu && avatar < static_cast<int>(avatarsArr.size()))
    avatarHolderMenu->sprite = avatarsArr[static_cast<std::size_t>(avatar)];
}

void PlayerProfile::ReadPrivacyPolicy() {
  playClip(ClipName::ClickBtnSound);
  if (privacyPolicyUrl.empty()) {
    Log::warning("PlayerProfile: no privacy-policy page is set");
    return;
  }
  Services::browser().open(privacyPolicyUrl);
}

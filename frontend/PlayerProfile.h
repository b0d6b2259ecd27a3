#pragma once
// The player's profile: a nickname typed into the profile panel and an avatar picked there, both shown
// on the main menu and kept in the stored settings.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class PlayerProfile : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> avatarCheckArr;
  engine::Ref<engine::InputField> nicknameIF;
  engine::Ref<engine::Text> nicknameTextMenu;
  engine::Ref<engine::Image> avatarHolderMenu, avatarHolderPanel;
  std::vector<engine::Sprite> avatarsArr;
  // The maker's privacy-policy page.
  std::string privacyPolicyUrl;

  void onStart() override;

  void OnChnageAvatar(int index);
  void OnGoAhead();
  void UpdateUserProfile();
  void ReadPrivacyPolicy();

 private:
  // The avatar to show for a stored or chosen number: 0 for one the garage does not have.
  int avatarAt(int index) const;
};

// The garage's profile panel: the nickname field, the avatar choice with its check mark and preview,
// confirm, privacy policy and close; the profile component sits outside the panel, so the main menu
// shows the stored profile on every visit.
#include "content/Site.h"
#include "content/scenes/Garage.h"
#include "content/textures/GaragePictures.h"
#include "content/textures/UiIcons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/MenuManager.h"
#include "frontend/PlayerProfile.h"
#include "frontend/ShowroomCameras.h"

using namespace engine;

namespace content::garage {
namespace {

// Builds the field from three parts on one object: a pale background, the typed text and the hint.
// The caller places it from the window's top left corner.
InputField& nicknameField(GameObject& parent, Vec2 pos) {
  GameObject& o = ui::rect("nicknameIF", parent, {0.0f, 0.0f}, pos, {620, 100});
  o.addComponent<Image>()->color = rgb(235, 235, 240);
  auto* field = o.addComponent<InputField>();
  field->characterLimit = 14;
  field->caretColor = kDark;
  field->caretWidth = 4.0f;
  // Centred 10 to the right, the 580 wide text leaves 30 free at the left of the 620 wide field
  // and 10 at the right. The hint uses the same box and alignment, so typing starts where the hint
  // stood.
  Text& text = ui::label("Text", o, "", 54, {0.5f, 0.5f}, {10, 0}, {580, 90}, kDark);
  text.alignment = TextAnchor::MiddleLeft;
  Text& hint = ui::label("Placeholder", o, "TYPE YOUR NAME", 44, {0.5f, 0.5f}, {10, 0}, {580, 90}, rgb(120, 120, 130));
  hint.alignment = TextAnchor::MiddleLeft;
  field->textComponent = Ref<Text>(text);
  field->placeholder = Ref<Graphic>(hint);
  return *field;
}

}  // namespace

// Needs g.menuNickname and g.menuAvatar from the main menu and g.circlingCameraPanels from the
// showroom, so it runs after both.
void buildProfile(Garage& g) {
  MenuManager& m = *g.menu;
  Panel p = menuPanel("UserProfilePanel", *g.canvas, "UserProfileIn", "UserProfileOut", m.UserProfilePanel, m.profileAnimator);
  // Adds this panel to the list of the circling camera, which the daily reward panel joins as
  // well.
  g.circlingCameraPanels->panels.push_back(m.UserProfilePanel);
  GameObject& w = window("ProfileWindow", *p.root, {1300, 940}, "PROFILE");

  auto* profile = node("PlayerProfile").addComponent<PlayerProfile>();
  profile->privacyPolicyUrl = site::kPrivacyPolicy;
  // The pictures are loaded first because the preview and the buttons below read them from this
  // array. One index links a picture, its button, its check mark and the number sent to
  // OnChnageAvatar.
  for (int i = 0; i < pictures::kAvatars; ++i) profile->avatarsArr.push_back(pictures::avatar(i));
  profile->nicknameTextMenu = Ref<Text>(g.menuNickname);
  if (g.menuAvatar) {
    profile->avatarHolderMenu = Ref<Image>(g.menuAvatar);
    g.menuAvatar->preserveAspect = true;
    // The icon was sized for a symbol. At 100 by 100 the portrait nearly fills the 106 wide
    // button, and preserveAspect keeps it from being stretched.
    g.menuAvatar->gameObject().getComponent<UIRect>()->sizeDelta = {100, 100};
  }

  Image& preview = ui::image("AvatarPreview", w, {0.0f, 0.0f}, {60, 160}, {280, 280}, Vec4(1.0f));
  // Shows the first avatar to begin with, which requires kAvatars to be at least 1.
  preview.sprite = profile->avatarsArr[0];
  profile->avatarHolderPanel = Ref<Image>(preview);
  Text& nameLabel = ui::label("NicknameLabel", w, "NICKNAME", 40, {0.0f, 0.0f}, {390, 170}, {620, 60}, rgb(220, 220, 220));
  nameLabel.alignment = TextAnchor::MiddleLeft;
  profile->nicknameIF = Ref<InputField>(nicknameField(w, {390, 240}));

  Text& pick = ui::label("AvatarLabel", w, "PICK YOUR DRIVER", 40, {0.0f, 0.0f}, {60, 470}, {900, 60}, rgb(220, 220, 220));
  pick.alignment = TextAnchor::MiddleLeft;
  for (int i = 0; i < pictures::kAvatars; ++i) {
    // Buttons stand 200 apart and are 170 wide, leaving gaps of 30. The sixth ends at 60 + 1000 +
    // 170 = 1230, so a seventh would run out of the 1300 wide window. The lambda copies i, since
    // the loop variable is gone by the time of a click.
    Button& b = ui::button("OnChnageAvatar" + std::to_string(i), w, "", {0.0f, 0.0f}, {60.0f + 200.0f * i, 540}, {170, 170},
                           kDark, [profile, i] { profile->OnChnageAvatar(i); }, profile);
    // The gold mark is made before the portrait, which at 150 leaves a border of 10 on each side
    // of the button for the gold to show. It starts hidden and is stored in button order.
    GameObject& check = ui::image("Check", b.gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kGold).gameObject();
    check.setActive(false);
    ui::image("Avatar", b.gameObject(), {0.5f, 0.5f}, {0, 0}, {150, 150}, Vec4(1.0f)).sprite = profile->avatarsArr[i];
    profile->avatarCheckArr.emplace_back(check);
  }

  ui::button("ReadPrivacyPolicy", w, "PRIVACY POLICY", {0.0f, 1.0f}, {60, -40}, {420, 100}, kGrey,
             [profile] { profile->ReadPrivacyPolicy(); }, profile);
  ui::button("OnGoAhead", w, "CONFIRM", {1.0f, 1.0f}, {-60, -40}, {340, 100}, kGreen, [profile] { profile->OnGoAhead(); },
             profile);
  // Closing goes to the menu manager and does not call OnGoAhead, unlike the confirm button, which
  // calls the profile component.
  iconButton("CloseProfilePanel", w, "ui/left", {1.0f, 0.0f}, {-24, 24}, {84, 84}, kGrey, [&m] { m.CloseProfilePanel(); }, &m);
}

}  // namespace content::garage

/*
 * Runs the truck screen around one shared number, playerIndex, the truck on show. The arrows and
 * direct picks all end in the member show(), which swaps the models, re-aims the cameras, updates
 * playerIndex and then refreshes the lock display and price. Browsing changes nothing in the
 * settings: buying writes the ownership flag, equipping writes the chosen truck, and a paid-out
 * advert writes the truck to try. Panel changes are handed to the menu manager.
 */
#include "frontend/PlayerChoose.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/RewardPayouts.h"
#include "common/Coins.h"
#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/CoinText.h"
#include "frontend/Interstitial.h"
#include "frontend/MenuManager.h"
#include "frontend/SoundManager.h"

using namespace engine;

Ref<PlayerChoose> PlayerChoose::instance;

namespace {
// Entry `i` of a per-truck scene list, or null where the list is short.
template <class T>
const T* entry(const std::vector<T>& list, int i) {
  // The lower bound is tested before the cast, since a negative index would turn into a huge
  // unsigned one. The pointer refers into the list itself, so use it before the list can change.
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// The member show(int, int) hides this function inside the class, which is why the methods call it
// as ::show.
void show(const std::vector<Ref<GameObject>>& list, int i, bool on) {
  if (const auto* o = entry(list, i)) setActive(*o, on);
}

void aim(const Ref<VirtualCamera>& cam, const Ref<GameObject>* at) {
  // A missing camera, a short list or an empty slot leaves the camera aimed where it was.
  if (!cam || !at || !*at) return;
  cam->follow = Ref<Transform>((*at)->transform());
  cam->lookAt = cam->follow;
}

MenuManager* menu() { return MenuManager::instance.get(); }
}  // namespace

// A flag that was never written reads as 0, so a truck stays locked until a 1 is stored, as
// OnUnlock does. Trying a truck leaves the flag alone.
bool PlayerChoose::owned(int truck) { return truck == 0 || Settings::getInt(keys::playerStatus(truck), 0) == 1; }

// Without a menu manager the count is 0, which makes the arrows do nothing and NextTruck refuse
// any index that differs from playerIndex.
int PlayerChoose::truckCount() const { return menu() ? static_cast<int>(menu()->playerArr.size()) : 0; }

// Null for a missing menu manager, an index outside the list or an empty slot, so callers test the
// result.
Rigidbody* PlayerChoose::bodyOf(int truck) const {
  const Ref<GameObject>* t = menu() ? entry(menu()->playerArr, truck) : nullptr;
  return t && *t ? (*t)->getComponent<Rigidbody>() : nullptr;
}

void PlayerChoose::onWake() {
  // The advert requested in TryTruckBtnListener pays out through this handler, which is where the
  // try is really granted.
  RewardPayouts::add(RewardKind::TryTruck, *this, [this](const RewardGrant&) { TryTruckReward(); });
}

void PlayerChoose::onStart() {
  instance = Ref<PlayerChoose>(this);
  if (MenuManager* m = menu()) m->UpdateCoinDisplay();
  const int stored = Settings::getInt(keys::STruck, 0);
  // With 5 trucks a stored 9 becomes 4. The inner max keeps the upper bound at 0 for an empty
  // garage, because std::clamp is undefined when the upper bound lies below the lower. The
  // corrected number is not written back here.
  playerIndex = std::clamp(stored, 0, std::max(truckCount() - 1, 0));
  if (playerIndex != stored) Log::warning("PlayerChoose: stored truck " + std::to_string(stored) + " is not in the garage");
  ::show(SelToggleImage, playerIndex, true);
  aim(mainVCam, entry(PlayerPosArr, playerIndex));
  if (menu()) aim(menuVCam, entry(menu()->playerArr, playerIndex));
  // The dolly path is numbered like the trucks: truck 3 stands at path position 3.0.
  if (mainVCam && mainVCam->dolly) mainVCam->dolly->pathPosition = static_cast<float>(playerIndex);
  startRoutine(AddForece());
  LockStatusCheck();
}

// Browsing.

void PlayerChoose::show(int from, int to) {
  // Hiding comes before showing so that a garage with one truck, where from and to are both 0,
  // ends with that truck visible.
  if (MenuManager* m = menu()) {
    ::show(m->playerArr, from, false);
    ::show(m->playerArr, to, true);
    aim(menuVCam, entry(m->playerArr, to));
  }
  aim(mainVCam, entry(PlayerPosArr, to));
  if (Rigidbody* body = bodyOf(to)) body->addForce(Vec3(0, 1, 0) * upForceOnTruckChange, ForceMode::Impulse);
  if (mainVCam && mainVCam->dolly) mainVCam->dolly->pathPosition = static_cast<float>(to);
  // Must be set before LockStatusCheck, which reads playerIndex to pick the truck whose buttons
  // and price it shows.
  playerIndex = to;
  LockStatusCheck();
}

void PlayerChoose::ToggleLeft() {
  const int n = truckCount();
  if (n == 0) return;
  playClip(ClipName::ClickBtnSound);
  if (Rigidbody* body = bodyOf(playerIndex)) body->setVelocity(Vec3(0.0f));
  // Wraps at the start: with 5 trucks, going left from 0 shows 4.
  show(playerIndex, playerIndex - 1 < 0 ? n - 1 : playerIndex - 1);
}

void PlayerChoose::ToggleRight() {
  const int n = truckCount();
  if (n == 0) return;
  playClip(ClipName::ClickBtnSound);
  if (Rigidbody* body = bodyOf(playerIndex)) {
    body->setVelocity(Vec3(0.0f));
    Transform& t = body->transform();
    const Vec3 p = t.position();
    // Puts the leaving truck at height 1 with x and z kept, so its next showing does not begin
    // from wherever it was bouncing.
    t.setPosition({p.x, 1.0f, p.z});
  }
  show(playerIndex, playerIndex + 1 >= n ? 0 : playerIndex + 1);
}

void PlayerChoose::NextTruck(int index) {
  // Picking the truck already on show is ignored, with no click and no refilling of the bars.
  if (index == playerIndex) return;
  if (index < 0 || index >= truckCount()) {
    Log::warning("PlayerChoose: there is no truck " + std::to_string(index));
    return;
  }
  playClip(ClipName::ClickBtnSound);
  // Every mark off, not only the leaving truck's: after the arrows the mark is on another truck.
  for (const auto& mark : SelToggleImage) setActive(mark, false);
  ::show(SelToggleImage, index, true);
  // The arriving truck is stopped first, so the upward impulse given in show() starts from rest.
  if (Rigidbody* body = bodyOf(index)) body->setVelocity(Vec3(0.0f));
  // A truck without a stats entry leaves the bars as they are.
  if (const StatsAmount* s = entry(statsAmount, index)) {
    startRoutine(FillProgressBar(0.1f, s->speed, 1.0f, speed));
    startRoutine(FillProgressBar(0.1f, s->acceleration, 1.0f, acceleration));
    startRoutine(FillProgressBar(0.1f, s->handling, 1.0f, handling));
    startRoutine(FillProgressBar(0.1f, s->brakes, 1.0f, brakes));
  }
  show(playerIndex, index);
}

Routine PlayerChoose::FillProgressBar(float delay, float target, float duration, Ref<Image> bar) {
  co_await Seconds(delay);
  for (float elapsed = 0.0f; elapsed < duration; elapsed += Time::deltaTime()) {
    // Each frame closes a growing share of the remaining gap. Halfway through, a bar at 0.2 with
    // target 0.8 moves by half of 0.6 to 0.5, so the fill starts gently and speeds up.
    if (bar) bar->setFillAmount(bar->fillAmount() + (target - bar->fillAmount()) * clamp01(elapsed / duration));
    co_await EndOfFrame();
  }
}

Routine PlayerChoose::AddForece() {
  // Runs without end and reads playerIndex afresh each second, so the nudge follows the browsing.
  // It takes 0.2 to 0.8 off the vertical velocity directly, whatever the truck's mass, which keeps
  // the truck rocking.
  for (;;) {
    if (Rigidbody* body = bodyOf(playerIndex)) body->setVelocity(body->velocity() - Vec3(0, 1, 0) * Random::range(0.2f, 0.8f));
    co_await Seconds(1.0f);
  }
}

// The lock display and the price.

void PlayerChoose::LockStatusCheck() {
  for (int i = 0; i < static_cast<int>(lockiconImage.size()); ++i) ::show(lockiconImage, i, !owned(i));
  // The equip button is active for a locked truck too; ConfirmButton checks ownership before it
  // stores the choice.
  setActive(equipBtn, true);
  setActive(lockedText, false);
  CheckLockStatusIndividually(playerIndex);
}

void PlayerChoose::CheckLockStatusIndividually(int index) {
  const bool open = owned(index);
  setActive(unlockBtn, !open);
  setActive(tryTruckBtn, !open);
  setActive(lockData, !open);
  ::show(lockiconImage, index, !open);
  if (!open) {
    // The icons are all cleared first because the one lit earlier may belong to another truck.
    for (const auto& icon : tryTruckIcon) setActive(icon, false);
    ::show(tryTruckIcon, index, true);
  }
  UpdateInfo();
}

void PlayerChoose::UpdateInfo() {
  const int* price = entry(playerPricesArr, playerIndex);
  // A truck without a price entry shows as 0 but cannot be had for nothing, since OnUnlock refuses
  // it.
  if (_priceText) _priceText->text = FormatCoins(price ? static_cast<float>(*price) : 0.0f);
}

std::string PlayerChoose::FormatCoins(float amount) { return counterText(amount); }

// Buying, trying, equipping.

void PlayerChoose::OnUnlock() {
  const int* price = entry(playerPricesArr, playerIndex);
  if (!price || owned(playerIndex)) {
    // Nothing to sell: an unpriced truck, or one the player has (its button is hidden then).
    Log::warning("PlayerChoose: truck " + std::to_string(playerIndex) + " is not for sale");
    return;
  }
  // A balance equal to the price is enough: 500 coins buy a truck priced 500, while 499 only play
  // the low-coins animation.
  if (coinBalance() < *price) {
    playClip(ClipName::ClickBtnSound);
    if (animator) animator->play("LowCoinsAnim");
    return;
  }
  playClip(ClipName::NewTruckUnlockSound);
  Log::info("Play unlock effect here");
  // The truck and its price go together: a kill between them gives no truck away and takes no coins.
  Settings::transaction([&] {
    Settings::setInt(keys::playerStatus(playerIndex), 1);
    addCoins(-*price);
  });
  ::show(lockiconImage, playerIndex, false);
  setActive(unlockBtn, false);
  setActive(lockData, false);
  setActive(tryTruckBtn, false);
  // Comes after the transaction so that the coin texts can show the reduced balance.
  if (MenuManager* m = menu()) m->UpdateCoinDisplay();
  // Event names count trucks from 1, so buying truck 2 logs Truck_3_Unlocked.
  Analytics::logEvent("Truck_" + std::to_string(playerIndex + 1) + "_Unlocked");
}

void PlayerChoose::TryTruckBtnListener() {
  playClip(ClipName::ClickBtnSound);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedAd(static_cast<int>(RewardKind::TryTruck));
}

void PlayerChoose::TryTruckReward() {
  // Records the truck on show when the reward arrives, not a purchase, and then leads on to the
  // map selection.
  Settings::setInt(keys::TryOnce, playerIndex);
  playClip(ClipName::StartBtnSound);
  if (MenuManager* m = menu())
    m->startRoutine(m->ShowPanelNHideOld(m->TruckSelectionPanel, m->truckSelAnimator, "TruckSelectionOut", 0.7f,
                                         m->MapSelectionPanel, m->mapSelAnimator, "MapSelectIn", 0.2f));
}

void PlayerChoose::ConfirmButton() {
  // For a locked truck the earlier choice stays stored, yet the screen still returns to the main
  // menu.
  if (owned(playerIndex)) Settings::setInt(keys::STruck, playerIndex);
  playClip(ClipName::StartBtnSound);
  if (MenuManager* m = menu())
    m->startRoutine(m->ShowPanelNHideOld(m->TruckSelectionPanel, m->truckSelAnimator, "TruckSelectionOut", 0.4f,
                                         m->MainMenuPanel, m->mainMenuAnimtor, "MainMenuIn", 0.01f));
  interstitialDraw(7);
}

// Leaves without storing, so the truck equipped last remains the choice even after browsing to
// another.
void PlayerChoose::OnBack() {
  if (MenuManager* m = menu())
    m->startRoutine(m->ShowPanelNHideOld(m->TruckSelectionPanel, m->truckSelAnimator, "TruckSelectionOut", 0.7f,
                                         m->MainMenuPanel, m->mainMenuAnimtor, "MenuIn", 0.2f));
  playClip(ClipName::CloseBtnSound);
}

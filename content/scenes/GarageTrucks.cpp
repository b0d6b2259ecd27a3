// The garage's truck screen: the truck list, the browse arrows, the stat bars, the price and the buy,
// try and equip buttons, wired to the truck panel's component; the showroom camera follows it.
#include <algorithm>

#include "common/Keys.h"
#include "content/scenes/Garage.h"
#include "content/templates/TruckStats.h"
#include "content/textures/UiIcons.h"
#include "engine/anim/Animator.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/UIRect.h"
#include "frontend/MenuManager.h"
#include "frontend/PlayerChoose.h"
#include "frontend/ShowroomCameras.h"

using namespace engine;

namespace content::garage {
namespace {

using Handler = void (PlayerChoose::*)();

// The lambda keeps `pc` by reference and the member pointer `h` by value, so the component must
// live as long as the button. `(pc.*h)()` then calls whichever method was passed, which lets buy,
// try and equip share this one helper.
Button& chooseButton(const char* name, GameObject& parent, const char* caption, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec4 color, PlayerChoose& pc, Handler h) {
  return ui::button(name, parent, caption, anchor, pos, size, color, [&pc, h] { (pc.*h)(); }, &pc);
}

// The four bars, each a label over a filled image.
void statBars(GameObject& parent, PlayerChoose& pc) {
  // Ties a caption to the field that receives its bar. The caption also names the bar's object,
  // and with "Label" added, the text's.
  struct Row {
    const char* name;
    Ref<Image> PlayerChoose::*bar;
  } rows[] = {{"SPEED", &PlayerChoose::speed}, {"ACCELERATION", &PlayerChoose::acceleration},
              {"HANDLING", &PlayerChoose::handling}, {"BRAKES", &PlayerChoose::brakes}};
  // The bound matches the four rows above: a new row needs it raised too.
  for (int i = 0; i < 4; ++i) {
    // Rows start at 115, 195, 275 and 355. The label takes the first 44 units and the bar the next
    // 30, leaving 6 before the following row.
    const float y = 115.0f + 80.0f * i;
    Text& label = ui::label(std::string(rows[i].name) + "Label", parent, rows[i].name, 34, {0.0f, 0.0f}, {40, y}, {440, 44});
    label.alignment = TextAnchor::MiddleLeft;
    pc.*rows[i].bar = Ref<Image>(ui::bar(rows[i].name, parent, {0.0f, 0.0f}, {40, y + 44}, {480, 30}, kGold));
  }
}

// A truck's button in the list: its colours, its name, the mark of the chosen one, its lock and trial icons.
void truckButton(GameObject& list, PlayerChoose& pc, int i, const trucks::TruckLook& look) {
  // Buttons are 290 wide at a step of 310, so 20 lies between neighbours. Index 0 is centred at
  // -775 and index 5 at 775, which makes a row of six symmetric; an index of 6 would land at 1085,
  // past the list's half width of 960.
  const float x = -775.0f + 310.0f * static_cast<float>(i);
  // `i` is captured by value, so the button keeps its own index after the building loop has moved
  // on.
  Button& b = ui::button("NextTruck" + std::to_string(i), list, "", {0.5f, 1.0f}, {x, -30}, {290, 160}, kDark,
                         [&pc, i] { pc.NextTruck(i); }, &pc);
  GameObject& o = b.gameObject();
  // Made before the smaller Inner, which covers its middle: 290x160 against 278x148 leaves a gold
  // rim 6 wide when the mark is shown.
  GameObject& mark = ui::image("Selected", o, {0.5f, 0.5f}, {0, 0}, {0, 0}, kGold).gameObject();
  mark.setActive(false);
  ui::image("Inner", o, {0.5f, 0.5f}, {0, 0}, {278, 148}, kDark);
  ui::image("Body", o, {0.5f, 0.0f}, {0, 16}, {200, 56}, look.body).sprite = icons::tile(look.body);
  ui::image("Cab", o, {0.5f, 0.0f}, {-10, 6}, {90, 26}, look.cab);
  Text& name = ui::label("TruckName", o, look.name, 32, {0.5f, 1.0f}, {0, -14}, {280, 50});
  name.horizontalOverflow = Text::Overflow::Overflow;
  GameObject& lock = icon("Lock", o, "ui/lock", {1.0f, 0.0f}, {-8, 8}, {46, 46}, rgb(230, 230, 230)).gameObject();
  GameObject& trial = icon("TryIcon", o, "ui/advert", {0.0f, 0.0f}, {8, 8}, {46, 46}, kGold).gameObject();
  trial.setActive(false);
  // One entry goes into each list per call, so position `i` means the same truck in all three, and
  // the same number that the press hands to NextTruck. Calls must therefore come in index order,
  // without gaps.
  pc.SelToggleImage.emplace_back(mark);
  pc.lockiconImage.emplace_back(lock);
  pc.tryTruckIcon.emplace_back(trial);
}

// The price block, which shakes and flashes red when the coins do not reach.
GameObject& lockBlock(GameObject& info, PlayerChoose& pc) {
  GameObject& block = ui::rect("LockData", info, {0.5f, 0.0f}, {0, 450}, {520, 90});
  icon("LockIcon", block, "ui/lock", {0.0f, 0.5f}, {10, 0}, {70, 70}, rgb(230, 230, 230));
  icon("PriceCoin", block, "ui/coin", {0.0f, 0.5f}, {200, 0}, {70, 70}, kGold);
  Text& price = ui::label("Price", block, "0", 64, {0.0f, 0.5f}, {290, 0}, {230, 90}, kGold);
  price.alignment = TextAnchor::MiddleLeft;
  pc._priceText = Ref<Text>(price);
  // The animator sits on the block itself rather than on the text, so the lock, coin and price are
  // all beneath the object it drives.
  auto* animator = block.addComponent<Animator>();
  ui::addShakeState(*animator, "LowCoinsAnim", 26.0f);
  pc.animator = Ref<Animator>(animator);
  return block;
}

}  // namespace

// Reads the menu, canvas, camera panels, positions, views and camera out of `g`, and the menu's
// own camera, so these must be filled in before the call.
void buildTruckScreen(Garage& g) {
  MenuManager& m = *g.menu;
  // Fills the menu manager's panel and animator fields, so it has to run before
  // TruckSelectionPanel is pushed to the camera panels below. The zero shade adds no backing
  // image, leaving the showroom visible behind the screen.
  Panel p = menuPanel("TruckSelectionPanel", *g.canvas, "TruckSelectionIn", "TruckSelectionOut", m.TruckSelectionPanel,
                      m.truckSelAnimator, Vec4(0.0f), {{0, 80}});
  GameObject& root = *p.root;
  auto* pc = root.addComponent<PlayerChoose>();
  g.truckCameraPanels->panels.push_back(m.TruckSelectionPanel);

  ui::image("TopBar", root, {0.5f, 0.0f}, {0, 0}, {1920, 150}, kShade);
  ui::label("TrucksTitle", root, "TRUCKS", 72, {0.5f, 0.0f}, {0, 34}, {500, 84}, kGold);
  m.totalCoinsTextGarage = Ref<Text>(coinStrip("CoinStrip", root, {1.0f, 0.0f}, {-40, 27}));
  iconButton("OnBack", root, "ui/left", {0.0f, 0.0f}, {30, 22}, {106, 106}, kGrey, [pc] { pc->OnBack(); }, pc);
  // The showroom camera's own arrows, beside the title.
  GaragePosController* positions = g.truckPositions;
  // These two act on the position controller, not on `pc`. The lambda copies the pointer, so it
  // doesn't depend on `g` or this local afterwards.
  iconButton("MoveLeft", root, "ui/left", {0.5f, 0.0f}, {-330, 40}, {80, 80}, kDark, [positions] { positions->MoveLeft(); },
             positions);
  iconButton("MoveRight", root, "ui/right", {0.5f, 0.0f}, {330, 40}, {80, 80}, kDark,
             [positions] { positions->MoveRight(); }, positions);

  iconButton("ToggleLeft", root, "ui/left", {0.0f, 0.5f}, {40, -60}, {130, 170}, kShade, [pc] { pc->ToggleLeft(); }, pc);
  iconButton("ToggleRight", root, "ui/right", {1.0f, 0.5f}, {-640, -60}, {130, 170}, kShade, [pc] { pc->ToggleRight(); }, pc);

  // Right: the stats, the price and the three buttons.
  GameObject& info = ui::rect("TruckInfo", root, {1.0f, 0.0f}, {-40, 170}, {560, 690});
  info.addComponent<Image>()->color = kWindow;
  ui::image("InfoBar", info, {0.5f, 0.0f}, {0, 0}, {560, 10}, kGold);
  ui::label("StatsTitle", info, "STATS", 56, {0.5f, 0.0f}, {0, 30}, {500, 70}, kGold);
  statBars(info, *pc);
  pc->lockData = Ref<GameObject>(lockBlock(info, *pc));
  GameObject& lockedText = ui::label("LockedText", info, "LOCKED", 48, {0.5f, 0.0f}, {0, 400}, {500, 60}, kRed).gameObject();
  pc->lockedText = Ref<GameObject>(lockedText);
  pc->unlockBtn = Ref<GameObject>(
      chooseButton("OnUnlock", info, "BUY", {0.0f, 1.0f}, {20, -20}, {250, 100}, kGreen, *pc, &PlayerChoose::OnUnlock)
          .gameObject());
  // The leading spaces in the caption shift the word right, away from the advert icon at the
  // button's left edge.
  Button& trial = chooseButton("TryTruckBtnListener", info, "  TRY", {1.0f, 1.0f}, {-20, -20}, {250, 100}, kGold, *pc,
                               &PlayerChoose::TryTruckBtnListener);
  icon("AdvertIcon", trial.gameObject(), "ui/advert", {0.0f, 0.5f}, {14, 0}, {70, 70}, kDark);
  pc->tryTruckBtn = Ref<GameObject>(trial.gameObject());
  // A child of the root, not of the info window, so hiding that window would leave it showing. Its
  // offset of 250 from the bottom clears the 220 high truck list by 30.
  pc->equipBtn = Ref<GameObject>(
      chooseButton("ConfirmButton", root, "EQUIP", {0.5f, 1.0f}, {-200, -250}, {340, 110}, kBlue, *pc,
                   &PlayerChoose::ConfirmButton)
          .gameObject());

  // Bottom: the list of trucks.
  GameObject& list = ui::rect("TruckList", root, {0.5f, 1.0f}, {0, 0}, {1920, 220});
  list.addComponent<Image>()->color = kShade;
  const auto& looks = trucks::playerTrucks();
  // Button, price and stats are added in the same pass, so one index serves them all.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    truckButton(list, *pc, static_cast<int>(i), looks[i]);
    pc->playerPricesArr.push_back(looks[i].price);
    pc->statsAmount.push_back(trucks::statsOf(looks[i]));
  }
  // The bars start at the equipped truck's figures; a direct choice moves them on.
  const int equipped = std::clamp(Settings::getInt(keys::STruck, 0), 0, static_cast<int>(looks.size()) - 1);
  const auto start = pc->statsAmount[static_cast<std::size_t>(equipped)];
  // The bar references were set by statBars and the figures by the loop above, so this must follow
  // both.
  pc->speed->setFillAmount(start.speed);
  pc->acceleration->setFillAmount(start.acceleration);
  pc->handling->setFillAmount(start.handling);
  pc->brakes->setFillAmount(start.brakes);
  pc->PlayerPosArr = g.truckViews;
  pc->mainVCam = Ref<VirtualCamera>(g.truckCamera);
  pc->menuVCam = m.menuVCam;
  pc->upForceOnTruckChange = 3500.0f;
}

}  // namespace content::garage

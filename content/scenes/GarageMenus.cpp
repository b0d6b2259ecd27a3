// The garage's main menu and the panels it opens besides the map, level and settings screens.
#include "content/scenes/Garage.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/LevelSelection.h"
#include "frontend/MapSelection.h"
#include "frontend/MenuManager.h"

using namespace engine;

namespace content::garage {
namespace {

using Handler = void (MenuManager::*)();

// Ties a button to a manager method given as a member pointer, so each call site names just the
// method. The manager also goes in as the button's last argument, as the other builders here do
// with the component whose method their lambda calls.
Button& menuButton(const char* name, GameObject& parent, const char* caption, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color,
                   MenuManager& m, Handler h) {
  // The lambda copies h, a parameter that is gone once this function returns, but refers to m
  // itself; the manager therefore has to live as long as the button can be clicked.
  return ui::button(name, parent, caption, anchor, pos, size, color, [&m, h] { (m.*h)(); }, &m);
}

Button& menuIcon(const char* name, GameObject& parent, const char* iconName, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color,
                 MenuManager& m, Handler h) {
  // Same binding as in menuButton, with an icon name in place of the caption.
  return iconButton(name, parent, iconName, anchor, pos, size, color, [&m, h] { (m.*h)(); }, &m);
}

// Besides the widgets, this leaves g.menuAvatar, g.menuNickname and the manager's MainMenuPanel
// behind. The profile panel reads the first two and the map screen the third, so it has to run
// before both are built.
void buildMainMenu(Garage& g) {
  MenuManager& m = *g.menu;
  // The last two manager fields are filled by the call: later code reads MainMenuPanel from the
  // manager. The zero colour has zero alpha, so the showroom stays visible behind the menu.
  Panel p = menuPanel("MainMenuPanel", *g.canvas, "MainMenuIn", "MainMenuOut", m.MainMenuPanel, m.mainMenuAnimtor,
                      Vec4(0.0f), {{0, -60}});
  // Gives the same animator a second entrance, MenuIn, beside MainMenuIn. Both share the exit
  // MainMenuOut and the same offset of -60.
  ui::addPanelStates(*p.animator, "MenuIn", "MainMenuOut", {{0, -60}});
  GameObject& root = *p.root;

  // Top bar: the player on the left, coins and the corner buttons on the right.
  ui::image("TopBar", root, {0.5f, 0.0f}, {0, 0}, {1920, 150}, kShade);
  Button& profile = menuIcon("OpenProfilePanel", root, "ui/person", {0.0f, 0.0f}, {30, 22}, {106, 106}, kBlue, m,
                             &MenuManager::OpenProfilePanel);
  // The picture inside the button is found by its child's name, the button's name plus "Icon".
  // Rename the button and this string together, because the result is used without a test.
  g.menuAvatar = profile.transform().find("OpenProfilePanelIcon")->gameObject().getComponent<Image>();
  // "Bot" is just the starting text; buildProfile hands this label to the profile component as its
  // menu nickname.
  g.menuNickname = &ui::label("NicknameText", root, "Bot", 50, {0.0f, 0.0f}, {156, 44}, {520, 64});
  g.menuNickname->alignment = TextAnchor::MiddleLeft;
  ui::label("GarageTitle", root, "MONSTER GARAGE", 58, {0.5f, 0.0f}, {-140, 38}, {640, 80}, kGold);
  // The corner widgets are placed from the right edge with negative offsets. The strip ends at
  // -390, the plus button covers -380 to -300, settings -256 to -160 and exit -136 to -40, so
  // widening one means moving its neighbours on the left.
  m.totalCoinsText = Ref<Text>(coinStrip("CoinStrip", root, {1.0f, 0.0f}, {-390, 27}));
  menuButton("MoreCoinsBtnListener", root, "+", {1.0f, 0.0f}, {-300, 35}, {80, 80}, kGreen, m,
             &MenuManager::MoreCoinsBtnListener);
  menuIcon("OpenSettings", root, "ui/gear", {1.0f, 0.0f}, {-160, 27}, {96, 96}, kGrey, m, &MenuManager::OpenSettings);
  menuIcon("_ExitPanel", root, "ui/power", {1.0f, 0.0f}, {-40, 27}, {96, 96}, kRed, m, &MenuManager::_ExitPanel);

  // The left column: the free-coins offer and the store.
  Button& offer = menuButton("watchAdToMoreCoins", root, "", {0.0f, 0.5f}, {40, -80}, {430, 150}, kGold, m,
                             &MenuManager::watchAdToMoreCoins);
  // The offer button is made with an empty caption, because its picture and text are separate
  // children laid side by side.
  icon("AdvertIcon", offer.gameObject(), "ui/advert", {0.0f, 0.5f}, {18, 0}, {100, 100}, kDark);
  Text& offerText = ui::label("OfferText", offer.gameObject(), "GET 1K  Diamonds", 44, {0.0f, 0.5f}, {128, 0}, {290, 130}, kDark);
  // The manager keeps this label, and the store's counterpart in watchAdCoinsAmountShop, so a
  // change to the offered amount has two texts to reach.
  m.watchAdCoinsAmount = Ref<Text>(offerText);
  menuButton("OpenStore", root, "STORE", {0.0f, 0.5f}, {40, 100}, {430, 120}, kBlue, m, &MenuManager::OpenStore);

  // The bottom row: the screens, a quick race of the stored level, and the map to choose a level.
  ui::image("BottomBar", root, {0.5f, 1.0f}, {0, 0}, {1920, 200}, kShade);
  // Two buttons hang from the left edge, covering 40 to 400 and 430 to 790, and two from the
  // right. At a width of 1920 the quick race begins at 1920 - 960 = 960, which leaves 170 free in
  // the middle.
  menuButton("OpenTruckSelection", root, "TRUCKS", {0.0f, 1.0f}, {40, -40}, {360, 120}, kBlue, m,
             &MenuManager::OpenTruckSelection);
  menuButton("OpenLevelSelection", root, "LEVELS", {0.0f, 1.0f}, {430, -40}, {360, 120}, kBlue, m,
             &MenuManager::OpenLevelSelection);
  menuButton("PlayTheGame", root, "QUICK RACE", {1.0f, 1.0f}, {-560, -40}, {400, 120}, kGrey, m, &MenuManager::PlayTheGame);
  Button& play = menuButton("OpenMapSelection", root, "PLAY", {1.0f, 1.0f}, {-40, -30}, {480, 150}, kGreen, m,
                            &MenuManager::OpenMapSelection);
  icon("PlayIcon", play.gameObject(), "ui/play", {0.0f, 0.5f}, {40, 0}, {80, 80});
}

// The store repeats the main menu's coin strip and advert offer in its own window. Both offers
// call the same manager method, but each has its own text fields in the manager.
void buildStore(Garage& g) {
  MenuManager& m = *g.menu;
  Panel p = menuPanel("StorePanel", *g.canvas, "StoreIn", "StoreOut", m.StorePanel, m.storeAnimator);
  GameObject& w = window("StoreWindow", *p.root, {1100, 720}, "STORE");
  m.totalCoinsTextShop = Ref<Text>(coinStrip("CoinStrip", w, {0.5f, 0.0f}, {0, 150}));
  Button& offer = menuButton("watchAdToMoreCoins", w, "", {0.5f, 0.5f}, {0, 60}, {760, 220}, kGold, m,
                             &MenuManager::watchAdToMoreCoins);
  icon("AdvertIcon", offer.gameObject(), "ui/advert", {0.0f, 0.5f}, {30, 0}, {150, 150}, kDark);
  ui::label("OfferTitle", offer.gameObject(), "FREE DIAMONDS", 48, {0.0f, 0.5f}, {200, -45}, {520, 70}, kDark);
  m.watchAdCoinsAmountShop =
      Ref<Text>(ui::label("OfferText", offer.gameObject(), "GET 1K Diamonds", 56, {0.0f, 0.5f}, {200, 35}, {520, 80}, kDark));
  ui::label("OfferNote", w, "Watch a short advert for more coins.", 36, {0.5f, 1.0f}, {0, -170}, {900, 60},
            rgb(220, 220, 220));
  menuButton("CloseStorePanel", w, "CLOSE", {0.5f, 1.0f}, {0, -40}, {340, 110}, kGrey, m, &MenuManager::CloseStorePanel);
}

// The dialog borrows the state names SettingsIn and SettingsOut for an animator of its own. Mind
// the two manager fields that differ by one capital: ExitPanel is the panel, exitPanel its
// animator.
void buildExit(Garage& g) {
  MenuManager& m = *g.menu;
  Panel p = menuPanel("ExitPanel", *g.canvas, "SettingsIn", "SettingsOut", m.ExitPanel, m.exitPanel);
  GameObject& w = window("ExitWindow", *p.root, {1000, 560}, "QUIT THE GAME?");
  ui::label("ExitNote", w, "Your trucks and coins stay in the garage.", 40, {0.5f, 0.5f}, {0, -30}, {900, 70},
            rgb(220, 220, 220));
  menuButton("YesExit", w, "YES", {0.5f, 1.0f}, {-200, -50}, {320, 120}, kRed, m, &MenuManager::YesExit);
  menuButton("NoExit", w, "NO", {0.5f, 1.0f}, {200, -50}, {320, 120}, kGreen, m, &MenuManager::NoExit);
}

// The loading panel the map and level screens show while a scene loads.
void buildLoading(Garage& g) {
  // The colour has full alpha, so nothing of the garage shows through while loading.
  GameObject& loading = ui::panel("LoadingPanel", *g.canvas, rgb(10, 12, 18, 1.0f));
  g.menu->LoadingPanel = Ref<GameObject>(loading);
  ui::label("LoadingTitle", loading, "LOADING", 90, {0.5f, 0.5f}, {0, -120}, {900, 130});
  Image& bar = ui::bar("LoaderImage", loading, {0.5f, 0.5f}, {0, 60}, {1100, 60}, kGold);
  Text& text = ui::label("LoaderText", loading, "0 %", 56, {0.5f, 0.5f}, {0, 150}, {400, 80});
  // g.map and g.levels are set by buildSelection. If that has not run, the tests skip the wiring
  // and the screens are left without a loading panel, so the scene builds the selection first.
  // Both screens share one panel, one bar and one percentage text.
  if (g.map) {
    g.map->LoadingPanel = Ref<GameObject>(loading);
    g.map->loaderText = Ref<Text>(text);
    g.map->loaderImage = Ref<Image>(bar);
  }
  if (g.levels) {
    g.levels->LoadingPanel = Ref<GameObject>(loading);
    g.levels->loaderText = Ref<Text>(text);
    g.levels->loaderImage = Ref<Image>(bar);
  }
}

}  // namespace

// Goes before buildSelection and buildOverlays, which use the main menu panel and the two profile
// widgets made here.
void buildMenus(Garage& g) {
  buildMainMenu(g);
  buildTruckScreen(g);
}

// Comes last of the menu builders: the profile needs the main menu's avatar and nickname, the
// profile and the daily reward need the showroom's circling camera, and the loading panel needs
// the map and level screens.
void buildOverlays(Garage& g) {
  buildStore(g);
  buildProfile(g);
  buildDailyReward(g);
  buildExit(g);
  buildLoading(g);
}

}  // namespace content::garage

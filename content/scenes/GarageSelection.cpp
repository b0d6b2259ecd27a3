// The garage's map screen (a theme or the stunt map) and level screen (the theme's grid of ten).
#include "content/scenes/Garage.h"
#include "content/textures/UiIcons.h"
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

// One theme's texts and colour, shared by its card on the map screen and its grid on the level
// screen.
struct ThemeLook {
  const char* name;
  const char* levels;
  Vec4 color;
};
// The position in this table is the theme index passed to OnThemeSelection, and the order of
// levelssDetailArr follows it. If kThemes grows, add a row here too: a row left out compiles, but
// its name and levels are null pointers.
const ThemeLook kThemes[MapSelection::kThemes] = {
    {"DESERT CANYON", "LEVELS 1 - 10", rgb(214, 140, 62)},
    {"PINE FOREST", "LEVELS 11 - 20", rgb(58, 140, 72)},
    {"FROZEN PASS", "LEVELS 21 - 30", rgb(96, 150, 210)},
    {"LAVA FIELDS", "LEVELS 31 - 40", rgb(196, 64, 40)},
};

// Builds the map screen with its component on the panel itself and returns the panel, so that
// buildSelection can link it to the level screen.
Panel buildMap(Garage& g) {
  Panel p = menuPanel("MapSelectionPanel", *g.canvas, "MapSelectIn", "MapSelectOut", g.menu->MapSelectionPanel,
                      g.menu->mapSelAnimator);
  GameObject& root = *p.root;
  auto* map = root.addComponent<MapSelection>();
  g.map = map;
  map->mapAnimator = Ref<Animator>(p.animator);
  // Copies the reference as it stands now, so the main menu panel must already exist.
  map->MenuPanel = g.menu->MainMenuPanel;

  ui::label("MapTitle", root, "SELECT MAP", 90, {0.5f, 0.0f}, {0, 40}, {1200, 130}, kGold);
  ui::button("OnBack", root, "BACK", {0.0f, 0.0f}, {40, 40}, {260, 110}, kGrey, [map] { map->OnBack(); }, map);
  for (int i = 0; i < MapSelection::kThemes; ++i) {
    const ThemeLook& t = kThemes[i];
    // Four cards centred on the screen at x = -645, -215, 215 and 645. With a width of 400 the
    // gaps are 30, and the row is 1690 wide, the same as the stunt button below it. The start
    // value suits four themes and has to change with their number.
    const float x = -645.0f + 430.0f * static_cast<float>(i);
    Button& card = ui::button("OnThemeSelection" + std::to_string(i), root, "", {0.5f, 0.5f}, {x, -60}, {400, 480},
                              t.color, [map, i] { map->OnThemeSelection(i); }, map);
    GameObject& c = card.gameObject();
    ui::image("Sky", c, {0.5f, 0.0f}, {0, 16}, {368, 250}, rgb(255, 255, 255, 0.25f));
    // The hills are discs in darker shades of the theme's colour; the last factor stays 1 so that
    // they remain opaque.
    icon("Hill", c, "ui/disc", {0.5f, 0.0f}, {-60, 130}, {260, 260}, t.color * Vec4(0.7f, 0.7f, 0.7f, 1.0f));
    icon("Peak", c, "ui/disc", {0.5f, 0.0f}, {80, 170}, {200, 200}, t.color * Vec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The ground begins where the sky ends, at 16 + 250 = 266, and reaches the card's lower edge
    // at 480. It is made after the discs because it overlaps their lower parts: the hill, for one,
    // spans 130 to 390.
    ui::image("Ground", c, {0.5f, 0.0f}, {0, 266}, {400, 214}, t.color * Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    ui::label("ThemeName", c, t.name, 46, {0.5f, 1.0f}, {0, -110}, {380, 70});
    ui::label("ThemeLevels", c, t.levels, 34, {0.5f, 1.0f}, {0, -50}, {380, 60}, rgb(255, 255, 255, 0.85f));
  }
  Button& stunt = ui::button("StundMapSelect", root, "", {0.5f, 0.5f}, {0, 330}, {1690, 170}, rgb(120, 40, 150),
                             [map] { map->StundMapSelect(); }, map);
  icon("StuntIcon", stunt.gameObject(), "ui/play", {0.0f, 0.5f}, {50, 0}, {110, 110}, kGold);
  ui::label("StuntTitle", stunt.gameObject(), "STUNT MAP", 70, {0.5f, 0.5f}, {0, -22}, {900, 90}, kGold);
  ui::label("StuntNote", stunt.gameObject(), "90 seconds of jumps and tricks", 36, {0.5f, 0.5f}, {0, 45}, {900, 60});
  return p;
}

// One level's button, with its number (or "LOCKED") in a child named "Text", and below it the
// watch-an-advert unlock button, hidden until the level is the next to unlock.
void levelButton(LevelSelection& levels, LevelSelection::themeDetail& theme, GameObject& holder, int i, Vec4 color) {
  // Five columns and two rows, with the row taken by whole-number division. Level index 7 gives
  // column 2 and row 1, so x = -580 + 580 = 0 and y = -170 + 330 = 160.
  const float x = -580.0f + 290.0f * static_cast<float>(i % 5);
  const float y = -170.0f + 330.0f * static_cast<float>(i / 5);
  // The index runs from 0 to 9 within the theme and the call carries no theme, so LevelSelection
  // has to know which one is open. The white tint leaves the colour of the tile set below
  // unchanged.
  Button& b = ui::button("OnPlay" + std::to_string(i), holder, "", {0.5f, 0.5f}, {x, y}, {260, 240}, Vec4(1.0f),
                         [&levels, i] { levels.OnPlay(i); }, &levels);
  b.image()->sprite = icons::tile(color);
  Text& label = ui::label("Text", b.gameObject(), std::to_string(i + 1), 150, {0.5f, 0.5f}, {0, 0}, {260, 240});
  // Lets a text wider than the 260 wide button run past its box instead of wrapping.
  label.horizontalOverflow = Text::Overflow::Overflow;
  theme.levelsBtnsArr.push_back(Ref<Button>(b));

  // Its centre lies 158 below the level's, so it covers 125 to 191 under a button that ends at
  // 120, and stays clear of the next row, which begins at 210. The handler gets no index.
  Button& unlock = ui::button("UnlockLevelBtnListener", holder, "", {0.5f, 0.5f}, {x, y + 158}, {250, 66}, kGold,
                              [&levels] { levels.UnlockLevelBtnListener(); }, &levels);
  icon("AdvertIcon", unlock.gameObject(), "ui/advert", {0.0f, 0.5f}, {10, 0}, {56, 56}, kDark);
  ui::label("UnlockText", unlock.gameObject(), "UNLOCK", 38, {0.0f, 0.5f}, {72, 0}, {170, 60}, kDark);
  unlock.gameObject().setActive(false);
  // Added once for each level, like levelsBtnsArr, so the same index finds a level's button and
  // its unlock button.
  theme.levelsUnlockBtnsArr.push_back(Ref<GameObject>(unlock.gameObject()));
}

// Builds a hidden grid of ten buttons for each theme, and one title whose text starts empty.
Panel buildLevels(Garage& g) {
  Panel p = menuPanel("LevelSelectionPanel", *g.canvas, "LevelSelectIn", "LevelSelectOut", g.menu->LevelSelectionPanel,
                      g.menu->levelSelAnimator);
  GameObject& root = *p.root;
  auto* levels = root.addComponent<LevelSelection>();
  g.levels = levels;

  levels->themeNameText = Ref<Text>(ui::label("ThemeName", root, "", 90, {0.5f, 0.0f}, {0, 40}, {1200, 130}, kGold));
  ui::button("OnBack", root, "BACK", {0.0f, 0.0f}, {40, 40}, {260, 110}, kGrey, [levels] { levels->OnBack(); }, levels);
  for (int t = 0; t < MapSelection::kThemes; ++t) {
    LevelSelection::themeDetail theme;
    theme.themeName = kThemes[t].name;
    GameObject& holder = ui::rect("Theme" + std::to_string(t) + "Levels", root, {0.5f, 0.5f}, {0, 40}, {0, 0});
    theme.themeHolder = Ref<GameObject>(holder);
    // The theme moves into the array before its buttons are made, so they are added to the stored
    // entry and not to the emptied local. The buttons' lambdas keep no reference to the entry, so
    // the array may grow on the next round.
    levels->levelssDetailArr.push_back(std::move(theme));
    for (int i = 0; i < 10; ++i) levelButton(*levels, levels->levelssDetailArr.back(), holder, i, kThemes[t].color);
    // The grids of all themes occupy the same place, so they start hidden and no more than one
    // should be active at a time.
    holder.setActive(false);
  }
  return p;
}

}  // namespace

// The two screens refer to each other, so both are built before the links are made. Building them
// also sets g.map and g.levels, which are used here and by buildLoading.
void buildSelection(Garage& g) {
  Panel map = buildMap(g);
  Panel levels = buildLevels(g);
  g.map->LevelsPanel = Ref<GameObject>(*levels.root);
  g.map->levelsAnimator = Ref<Animator>(levels.animator);
  g.levels->ThemesPanel = Ref<GameObject>(*map.root);
}

}  // namespace content::garage

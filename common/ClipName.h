#pragma once
// The sounds and music that the race and the menus ask the audio service for.
enum class ClipName : int {
  ClickBtnSound = 0,
  CloseBtnSound = 1,
  StartBtnSound = 2,
  CountingCoinSound = 3,
  CoinPickUpSound = 4,
  NewTruckUnlockSound = 5,
  PanelMoveSound = 6,
  LandingScreenMusic = 7,
  Theme1BgMusic = 8,
  Theme2BgMusic = 9,
  Theme3BgMusic = 10,
  DefeatMusic = 11,
  VictoryMusic = 12,
};

#pragma once
// Every sound and music loop of the game, made in code once and shared.
#include "engine/audio/AudioClip.h"

namespace content::sounds {

struct Library {
  engine::AudioClipPtr click, close, start, countingCoin, coinPickUp, truckUnlock, panelMove;
  engine::AudioClipPtr landingMusic, theme1Music, theme2Music, theme3Music, defeatMusic, victoryMusic;
  // Played in the first theme's place by the scenes whose races ask for no music of their own.
  engine::AudioClipPtr theme4Music, stuntMusic;
  engine::AudioClipPtr engineLoop, firework, crash;
};

const Library& library();

}  // namespace content::sounds

#pragma once
// The menus' interstitial draw: one chance in two of asking for an interstitial advert.

// Draws a whole number from 0 to `highest` and passes it on to interstitialOnEven.
void interstitialDraw(int highest);
// An even draw shows an interstitial when one is loaded; answers whether one was asked for.
bool interstitialOnEven(int drawn);

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/GameSounds.h"
#include "engine/core/Log.h"

// The music is made when first played; the length it promised beforehand must be the length it has,
// or a looping track would jump.
TEST(GameSounds, MusicIsAsLongAsItSaidBeforeItWasMade) {
  const auto& l = content::sounds::library();
  engine::LogCapture log;
  for (const auto* clip : {&l.landingMusic, &l.theme1Music, &l.theme2Music, &l.theme3Music}) {
    SCOPED_TRACE((*clip)->name());
    const std::size_t promised = (*clip)->frames();
    EXPECT_GT((*clip)->length(), 5.0f);
    const auto& samples = (*clip)->samples();
    ASSERT_EQ(samples.size(), promised);
    // The last beat sounds.
    float tail = 0;
    for (std::size_t i = samples.size() - samples.size() / 16; i < samples.size(); ++i) tail = std::max(tail, std::abs(samples[i]));
    EXPECT_GT(tail, 0.05f);
  }
  EXPECT_FALSE(log.contains("cut or padded")) << "a music track was made to another length than it promised";
}

// The short sounds too say their length before they are made (a source without a device needs only
// that); each is made as long as it said and sounds, and the engine hum loops on whole cycles.
TEST(GameSounds, EverySoundIsMadeWholeWhenFirstRead) {
  const auto& l = content::sounds::library();
  engine::LogCapture log;
  for (const auto* clip : {&l.click, &l.close, &l.start, &l.countingCoin, &l.coinPickUp, &l.truckUnlock, &l.panelMove,
                           &l.engineLoop, &l.firework, &l.crash, &l.defeatMusic, &l.victoryMusic}) {
    SCOPED_TRACE((*clip)->name());
    EXPECT_GT((*clip)->length(), 0.03f);
    EXPECT_LT((*clip)->length(), 10.0f);
    const auto& samples = (*clip)->samples();
    ASSERT_EQ(samples.size(), (*clip)->frames());
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
  }
  EXPECT_NEAR(l.engineLoop->length() * 55.0f, std::round(l.engineLoop->length() * 55.0f), 0.01f);
  EXPECT_FALSE(log.contains("cut or padded"));
}

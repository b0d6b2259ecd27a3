// The garage's coin texts: the balance form, the counter form, and the count up between them.
#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"
#include "engine/ui/Text.h"
#include "frontend/CoinText.h"

using namespace engine;

TEST(CoinText, BalanceFormHasOneDecimalRoundedHalfAwayFromZero) {
  struct Case {
    int coins;
    const char* text;
  } cases[] = {{0, "0"},         {999, "999"},           {1000, "1.0K"},         {1250, "1.3K"},  // an exact half
               {1500, "1.5K"},   {1549, "1.5K"},         {999999, "1000.0K"},    {1000000, "1.0M"},
               {2500000, "2.5M"}, {2147483647, "2.1B"}, {-500, "-500"}};
  for (const auto& c : cases) EXPECT_EQ(balanceText(c.coins), c.text) << c.coins;
}

TEST(CoinText, CounterFormHasNoDecimals) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{999.4f, "999"}, {999.6f, "1000"}, {1500.0f, "2K"},  {2499.0f, "2K"},
               {2500.0f, "3K"}, {3.0e6f, "3M"},   {1.0e12f, "1T"}, {NAN, "0"}};
  for (const auto& c : cases) EXPECT_EQ(counterText(c.value), c.text) << c.value;
}

TEST(CoinText, CountingUpTakesAShareOfTheTargetEachFrame) {
  struct Case {
    float from, to;
    int frames;  // from the first counted frame to the last
  } cases[] = {{0, 3000, 90}, {10000, 11000, 9}, {500, 500, 0}};
  for (const auto& c : cases) {
    TestWorld w(1.0 / 60);
    Text* text = nullptr;
    w.load([&] { text = createObject("Coins").addComponent<Text>(); });
    text->text = "-";
    auto* runner = createObject("Host").addComponent<Text>();
    // Every counted value shows, so each frame of the count can be seen.
    runner->startRoutine(countUp(0.5f, c.from, c.to, 1.5f, Ref<Text>(text), [](float v) { return std::to_string(v); }));
    int counted = 0;
    std::string last = text->text;
    for (int i = 0; i < 200; ++i) {
      w.step();
      if (text->text != last && text->text != "-") ++counted;
      last = text->text;
    }
    EXPECT_EQ(text->text, std::to_string(c.to));
    // A count that starts at its target writes it once, as soon as the delay is over.
    EXPECT_NEAR(counted, std::max(c.frames, 1), 1) << c.from << " to " << c.to;
  }
}

/*
 * Tests the Services locator and the local services behind it, then the battery reader and the
 * tick counter on their own. The locator is global state, so the tests that touch it use a fixture
 * that resets it afterwards. Local services call back before the request returns and keep counts
 * or lists, which lets the tests check results at once, without waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/Monotonic.h"
#include "engine/services/Services.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class Services_ : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, so a fake or an ads mode does not reach the next
  // test.
  void TearDown() override { Services::reset(); }
};

// Overrides reachability() alone; isReachable() has to follow from it.
struct FakeReachability final : NetworkReachability {
  Reachability reachability() const override { return Reachability::NotReachable; }
};
}  // namespace

TEST_F(Services_, LocatorHoldsLocalStandInsUntilSwapped) {
  // The pointer form of dynamic_cast gives null for another type, so a wrong default fails the
  // check instead of throwing.
  EXPECT_NE(dynamic_cast<LocalAdvertisingService*>(&Services::advertising()), nullptr);
  EXPECT_NE(dynamic_cast<SystemNetworkReachability*>(&Services::reachability()), nullptr);

  Services::setReachability(std::make_unique<FakeReachability>());
  EXPECT_FALSE(Services::reachability().isReachable());
  LogCapture log;
  Services::setReachability(nullptr);  // ignored: the fake stays
  EXPECT_TRUE(log.contains(LogLevel::Warning, "null reachability"));
  EXPECT_FALSE(Services::reachability().isReachable());

  Services::configureAds("off", "https://maker.example");
  EXPECT_FALSE(Services::advertising().mayShowAdverts());
  EXPECT_EQ(Services::adsHost(), "https://maker.example");
  // An unknown mode does not keep the earlier "off": it warns and adverts are allowed again.
  Services::configureAds("bogus", "");
  EXPECT_TRUE(Services::advertising().mayShowAdverts());
  EXPECT_TRUE(log.contains("ads mode 'bogus' unknown"));

  Services::reset();
  EXPECT_NE(dynamic_cast<SystemNetworkReachability*>(&Services::reachability()), nullptr);
  EXPECT_EQ(Services::adsHost(), "");
}

TEST_F(Services_, LocalAnalyticsReviewAndHapticsLogAndCallBack) {
  TestWorld w;
  LogCapture log;
  Services::analytics().logEvent("Th_1_L_01");
  // An event without a name is logged as a problem and not stored, so the count below stays at 1.
  Services::analytics().logEvent("");
  EXPECT_TRUE(Analytics::has("Th_1_L_01"));
  EXPECT_EQ(Analytics::events().size(), 1u);
  // Close before reading the file back, as a line still in a write buffer would not be found.
  Analytics::close();
  std::ifstream jsonl(w.dataDir() / "analytics.jsonl");
  std::string line;
  std::getline(jsonl, line);
  EXPECT_NE(line.find("\"event\":\"Th_1_L_01\""), std::string::npos) << line;

  std::optional<ReviewTicket> ticket;
  bool launched = false;
  Services::storeReview().requestReview([&](std::optional<ReviewTicket> t) { ticket = t; });
  // Must stop the test here, because the ticket is dereferenced next.
  ASSERT_TRUE(ticket);
  Services::storeReview().launchReview(*ticket, [&] { launched = true; });
  EXPECT_TRUE(launched);
  EXPECT_EQ(dynamic_cast<LocalStoreReview&>(Services::storeReview()).launches(), 1);
  launched = false;
  // A default ticket was never handed out by requestReview, so the launch count stays at 1
  // although the callback runs.
  Services::storeReview().launchReview(ReviewTicket{}, [&] { launched = true; });
  EXPECT_TRUE(launched);  // an unknown ticket still finishes the flow
  EXPECT_EQ(dynamic_cast<LocalStoreReview&>(Services::storeReview()).launches(), 1);
  // With the game's store page set, a launch opens it; without one (above) it opens nothing.
  auto& browser = dynamic_cast<LocalBrowser&>(Services::browser());
  EXPECT_TRUE(browser.opened().empty());
  Services::setStorePage("https://store.example/offroad");
  Services::storeReview().requestReview([&](std::optional<ReviewTicket> t) { ticket = t; });
  Services::storeReview().launchReview(*ticket, [] {});
  ASSERT_EQ(browser.opened().size(), 1u);
  EXPECT_EQ(browser.opened().front(), "https://store.example/offroad");

  Services::haptics().lightImpact();
  Services::haptics().mediumImpact();
  Services::haptics().mediumImpact();
  auto& haptics = dynamic_cast<LocalHaptics&>(Services::haptics());
  EXPECT_EQ(haptics.count(HapticImpact::Light), 1);
  EXPECT_EQ(haptics.count(HapticImpact::Medium), 2);
  for (const char* l : {"Store review: request", "Store review: launch", "unknown ticket", "Haptics: light impact",
                        "Haptics: medium impact", "Analytics: event without a name"})
    EXPECT_TRUE(log.contains(l)) << l;
}

TEST(Battery, ReadsTheFirstCapacityOrCountsAsFull) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("offroad-battery-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  EXPECT_FLOAT_EQ(SystemBattery(dir).level(), 1.0f);  // no such folder
  // AC never gets a capacity file, so the reader has to pass over it to reach BAT0.
  fs::create_directories(dir / "AC");
  fs::create_directories(dir / "BAT0");
  EXPECT_FLOAT_EQ(SystemBattery(dir).level(), 1.0f);  // no capacity files
  // The file holds a percentage: "57\n" gives 0.57 despite the newline, and "140" is held to 1.
  const std::pair<const char*, float> cases[] = {{"57\n", 0.57f}, {"100", 1.0f}, {"140", 1.0f}, {"0", 0.0f}};
  for (const auto& [text, level] : cases) {
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // next line reads it. Opening it also empties the file, so nothing of "140" is left behind
    // "0".
    std::ofstream(dir / "BAT0" / "capacity") << text;
    EXPECT_FLOAT_EQ(SystemBattery(dir).level(), level) << text;
  }
  std::ofstream(dir / "BAT0" / "capacity") << "unknown";
  EXPECT_FLOAT_EQ(SystemBattery(dir).level(), 1.0f);
  fs::remove_all(dir);
  // The real machine may have any charge or no battery, so only the range can be checked.
  const float real = SystemBattery().level();
  EXPECT_GE(real, 0.0f);
  EXPECT_LE(real, 1.0f);
}

TEST(Monotonic, CountsHundredNanosecondTicksFromProcessStart) {
  const std::int64_t a = Monotonic::ticks();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::int64_t b = Monotonic::ticks();
  EXPECT_GE(a, 0);
  // 20 ms is 200,000 ticks; a count in microseconds would reach only about 20,000 and fail.
  EXPECT_GE(b - a, 20 * 10'000);      // at least 20 ms
  // The limit is five seconds, so a late wake-up on a busy machine still passes.
  EXPECT_LT(b - a, 5 * 10'000'000);   // and not seconds: the unit is 100 ns
}

// Adverts in the whole game: the double reward paid through a rewarded advert the player closes,
// and the house banner from the maker's server given on the command line.
#include <gtest/gtest.h>

#include <fstream>

#include <stb_image.h>

#include "GameRun.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ScriptedServer.h"
#include "engine/services/TestImages.h"

using namespace gamerun;

namespace {
int coinsOf(const std::string& out) {
  const auto at = out.find("Coins: ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 7));
}

// The seeded race of level 1 under the autopilot, with `script` from the results on; the coins at exit.
int raceCoins(const std::string& name, const std::string& script, const std::string& extra, std::string* log = nullptr) {
  fs::path dir = freshDir(name);
  std::ofstream(dir / "script.txt") << script << "72 quit\n";
  GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene \"1 to 10 levels\" --autopilot " + extra +
                               " --script " + (dir / "script.txt").string());
  EXPECT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Races won: 1, lost: 0"), std::string::npos) << r.out;
  if (log) *log = readFile(dir / "stderr.txt");
  fs::remove_all(dir);
  return coinsOf(r.out);
}
}  // namespace

// A run started in a level scene has the kept advert managers too.
TEST(WholeGameAdverts, EachDoubleRewardAdvertClosedAfterItsCountdownPays2500) {
  const int plain = raceCoins("x2-none", "", "");
  ASSERT_GT(plain, 0);
  std::string log;
  const int doubled = raceCoins("x2-twice",
                                "56 tap DoubleRewardBtn\n"
                                "58 tap AdCloseBtn\n"  // still counting down: not there yet
                                "61.3 tap AdCloseBtn\n"
                                "64 tap DoubleRewardBtn\n"
                                "69.4 tap AdCloseBtn\n",
                                "", &log);
  EXPECT_EQ(doubled, plain + 2 * 2500);
  EXPECT_NE(log.find("no active, interactable button named AdCloseBtn"), std::string::npos);
  std::size_t closes = 0;
  for (auto at = log.find("Ads: rewarded closed"); at != std::string::npos; at = log.find("Ads: rewarded closed", at + 1))
    ++closes;
  EXPECT_EQ(closes, 2u);

  // With adverts off the button only clicks.
  EXPECT_EQ(raceCoins("x2-off", "56 tap DoubleRewardBtn\n61.3 tap AdCloseBtn\n", "--ads off"), plain);
}

TEST(WholeGameAdverts, TheGarageShowsTheHouseBannerFromTheServerOnTheCommandLine) {
  if (!engine::SystemNetworkReachability().isReachable()) GTEST_SKIP() << "this machine has no network to reach";
  ScriptedServer server;
  const std::string list = R"({"response":"ok","games":[{"game_name":"Dune Dash","google_link":"https://play.example/dune",)"
                           R"("logo_landscape":")" + server.url("/banner.png") + R"(","feature_landscape":")" +
                           server.url("/feature.png") + R"("}]})";
  server.set("/admin_dashboard/admin/api/get_android_games/offroad-monster-trucks/play-store", {200, list, "application/json"});
  server.set("/banner.png", {200, pngBytes(64, 16, 0xffff00ff, 0xffff00ff), "image/png"});  // magenta
  server.set("/feature.png", {200, pngBytes(64, 36), "image/png"});

  fs::path dir = freshDir("banner");
  // A returning player: no profile window over the main menu.
  engine::Settings::open(dir / "settings.db");
  engine::Settings::setString("nickname", "Tester");
  engine::Settings::close();
  // A fixed clock, so the menu has come in by the screenshot however loaded the machine is; the
  // downloads meanwhile take wall-clock time over many frames.
  std::ofstream(dir / "script.txt") << "5 screenshot garage.png\n5.5 quit\n";
  GameRun r = runGame(dir, "--headless --fixed-frame 0.0166 --scene 1Garage --ads-host " + server.base() + " --screenshot-dir " + dir.string() +
                               " --script " + (dir / "script.txt").string());
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  const std::string log = readFile(dir / "log.txt");
  EXPECT_NE(log.find("net check"), std::string::npos);
  EXPECT_EQ(server.count("/banner.png"), 1);
  EXPECT_EQ(server.count("/feature.png"), 1);

  // The banner sits at the main menu's right, half-way down: its pixels are the served image's.
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load((dir / "garage.png").c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(px) << "no screenshot";
  const int x = w * 1640 / 1920, y = h / 2;  // 40 + 480 / 2 reference pixels in from the right
  // Magenta, though a garage window that opens on a visit may shade it.
  const stbi_uc* p = px + (static_cast<std::size_t>(y) * w + x) * 3;
  EXPECT_GT(p[0], 3 * p[1] + 40);
  EXPECT_GT(p[2], 3 * p[1] + 40);
  stbi_image_free(px);
  fs::remove_all(dir);
}

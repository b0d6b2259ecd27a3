// The house adverts' list and images against a real HTTP server on loopback: what is asked, in what
// order, what a failure leaves, and what is asked again in later scenes.
#include <gtest/gtest.h>

#include "AdsKit.h"
#include "common/Keys.h"
#include "engine/render/Texture.h"
#include "engine/services/ScriptedServer.h"
#include "engine/services/TestImages.h"

using namespace adstest;

namespace {
// Compares each object's own flag, not whether its parents are active too. An empty list gives
// true for on and off alike.
bool allActive(const std::vector<GameObject*>& objects, bool on) {
  for (GameObject* o : objects)
    if (o->activeSelf() != on) return false;
  return true;
}
}  // namespace

// Runs the chain once for each orientation: the list, the first game's banner, then its full page.
// Only the images of the tested orientation are scripted, so asking for a wrong one shows up in
// the request log.
TEST(SelfAds, AGoodListAdvertisesTheFirstGameBannerFirstThenItsFullPage) {
  struct Case {
    bool landscape;
    const char* banner;
    const char* feature;
  } cases[] = {{true, "/img/ll1.png", "/img/fl1.png"}, {false, "/img/lp1.png", "/img/fp1.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    ScriptedServer server;
    server.set(kListPath, {200, threeGames(server.base()), "application/json"});
    // The delay of 150 ms keeps the banner outstanding over the first step, so bannerLoaded can
    // still be seen false there while isBannerLoadingStarted is already true.
    server.set(c.banner, {200, pngBytes(32, 8), "image/png", 150});
    server.set(c.feature, {200, pngBytes(16, 9), "image/png"});
    LogCapture log;
    HouseRun run(server.base());
    SelfAds& house = *SelfAds::instance;
    // Must be set before the first step, which reads the list and starts the banner download for
    // the chosen orientation.
    house.isLandscapeOrientation = c.landscape;
    EXPECT_EQ(house.listAddress(), server.url(kListPath));
    run.kit.world.step();  // the loader starts: banners hidden, the list read at once
    EXPECT_TRUE(log.contains("net check"));
    EXPECT_TRUE(allActive(run.adverts.banners, false));
    ASSERT_TRUE(house.list());
    EXPECT_EQ(house.list()->games.size(), 3u);
    EXPECT_TRUE(house.isBannerLoadingStarted);
    EXPECT_FALSE(house.bannerLoaded);

    ASSERT_TRUE(runUntilWall(run.kit.world, [&] { return house.interstialLoaded; }));
    // Comparing the whole request log covers order and count at once: three requests, none
    // repeated and none for the other two games.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{kListPath, c.banner, c.feature}));
    EXPECT_TRUE(house.bannerLoaded);
    // Every banner is on, showing the downloaded image; the full-page advert waits for its call.
    EXPECT_TRUE(allActive(run.adverts.banners, true));
    for (GameObject* b : run.adverts.banners) EXPECT_EQ(b->getComponent<Image>()->sprite.texture, house.bannerSprite.texture);
    EXPECT_FALSE(run.adverts.fullPage->activeSelf());
    ASSERT_TRUE(house.bannerSprite.texture);
    EXPECT_EQ(house.bannerSprite.texture->width(), 32);
    EXPECT_EQ(house.bannerSprite.pivot, Vec2(0.0f));
    EXPECT_FLOAT_EQ(house.bannerSprite.pixelsPerUnit, 0.01f);
    EXPECT_EQ(house.bannerSprite.uvMax, Vec2(1.0f));
    EXPECT_EQ(house.InterstialSprite.texture->width(), 16);
    EXPECT_FALSE(log.contains(LogLevel::Warning, ""));
  }
}

// Each failure must leave the flags false and the banners hidden without a SelfAds warning, and
// leave the next scene free to ask again.
TEST(SelfAds, AFailedListEndsQuietlyChangesNothingAndTheNextSceneAsksAgain) {
  // Keeps the address of a server that ends with the inner block, so a later connection to it is
  // refused rather than answered.
  std::string refused;
  {
    ScriptedServer gone;
    refused = gone.base();
  }
  // Valid JSON that would count as a read list if it were small. The filler alone is kListMaxBytes
  // long, so the text around it takes the body over the limit, and size is the one reason left to
  // refuse it.
  std::string oversized = R"({"games":[],"response":")" + std::string(SelfAds::kListMaxBytes, 'x') + "\"}";
  // The 404 and the stalled reply carry an empty object, which the next test accepts as a list. So
  // the status, or 6000 ms against the 5 second time-out, has to cause the failure.
  struct Case {
    const char* what;
    ScriptedServer::Reply reply;
    bool useRefusedHost = false;
  } cases[] = {
      {"not found", {404, "{}", "application/json"}},
      {"server error", {500, threeGames("x"), "application/json"}},
      {"empty body", {200, "", "application/json"}},
      {"malformed JSON", {200, R"({"games":[{"game_name":)", "application/json"}},
      {"not an object", {200, "[1, 2, 3]", "application/json"}},
      {"oversized body", {200, oversized, "application/json"}},
      {"stalls past the time-out", {200, "{}", "application/json", 6000}},
      {"a slow endless body", {200, "", "application/json", 0, true}},
      {"connection refused", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server;
    server.set(kListPath, c.reply);
    LogCapture log;
    HouseRun run(c.useRefusedHost ? refused : server.base());
    // The list is read inside the step, so the step's length is how long the game stands still.
    // The steady clock is not disturbed by changes to the system time.
    const auto before = std::chrono::steady_clock::now();
    run.kit.world.step();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_LT(took, 5.0 + 1.5);  // never held past the time-out (and a little to wind down)
    SelfAds& house = *SelfAds::instance;
    EXPECT_FALSE(house.list());
    EXPECT_FALSE(house.isBannerLoadingStarted);
    EXPECT_FALSE(house.bannerLoaded);
    EXPECT_FALSE(house.interstialLoaded);
    EXPECT_TRUE(allActive(run.adverts.banners, false));
    EXPECT_FALSE(log.contains(LogLevel::Warning, "SelfAds"));
    EXPECT_FALSE(log.contains(LogLevel::Error, ""));

    // The next scene with house adverts tries again, and now the server answers well.
    if (c.useRefusedHost) continue;
    server.set(kListPath, {200, threeGames(server.base()), "application/json"});
    server.set("/img/ll1.png", {200, pngBytes(8, 2), "image/png"});
    server.set("/img/fl1.png", {200, pngBytes(8, 8), "image/png"});
    run.nextScene();
    ASSERT_TRUE(runUntilWall(run.kit.world, [&] { return house.interstialLoaded; }));
    EXPECT_TRUE(house.bannerLoaded);
    // One failed request from the first scene and one good one from the second; replacing a reply
    // does not restart the server's count.
    EXPECT_EQ(server.count(kListPath), 2);
    EXPECT_TRUE(allActive(run.adverts.banners, true));
  }
}

// What counts is that the reply was read as a JSON object, not that it held anything useful. From
// then on the list is kept, and missing or broken images are not retried.
TEST(SelfAds, AReadListIsNeverAskedAgainAndWhatItLacksStaysMissingForTheRun) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& base)> list;
    ScriptedServer::Reply banner, feature;
    std::vector<std::string> images;  // asked, in order
    bool bannerLoaded, featureLoaded;
  } cases[] = {
      {"an empty object", [](const std::string&) { return std::string("{}"); }, {}, {}, {}, false, false},
      {"no games", [](const std::string&) { return std::string(R"({"response":"ok","games":[]})"); }, {}, {}, {}, false, false},
      {"games of the wrong type", [](const std::string&) { return std::string(R"({"games":7})"); }, {}, {}, {}, false, false},
      {"the banner is missing", [](const std::string& b) { return threeGames(b); },
       {404, "gone", "text/plain"}, {200, pngBytes(4, 4), "image/png"}, {"/img/ll1.png", "/img/fl1.png"}, false, true},
      {"the banner is no image", [](const std::string& b) { return threeGames(b); }, {200, "<html>", "text/html"},
       {200, pngBytes(4, 4), "image/png"}, {"/img/ll1.png", "/img/fl1.png"}, false, true},
      {"the full page is missing", [](const std::string& b) { return threeGames(b); }, {200, pngBytes(4, 4), "image/png"},
       {500, "", "text/plain"}, {"/img/ll1.png", "/img/fl1.png"}, true, false},
      {"a record without image addresses",
       [](const std::string&) { return std::string(R"({"games":[{"game_name":"Bare","google_link":"https://p.example"}]})"); },
       {}, {}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server;
    server.set(kListPath, {200, c.list(server.base()), "application/json"});
    server.set("/img/ll1.png", c.banner);
    server.set("/img/fl1.png", c.feature);
    HouseRun run(server.base());
    run.kit.world.step();
    SelfAds& house = *SelfAds::instance;
    ASSERT_TRUE(house.list());
    EXPECT_TRUE(house.isBannerLoadingStarted);
    ASSERT_TRUE(run.settle(server, static_cast<int>(c.images.size())));
    std::vector<std::string> images;
    for (const auto& r : server.requests())
      if (r != kListPath) images.push_back(r);
    // A failed banner does not end the chain: after a 404 for /img/ll1.png, /img/fl1.png is still
    // asked for.
    EXPECT_EQ(images, c.images);
    EXPECT_EQ(house.bannerLoaded, c.bannerLoaded);
    EXPECT_EQ(house.interstialLoaded, c.featureLoaded);

    // Two more scenes: the list is not asked again, nor is a failed image.
    run.nextScene(2);
    run.nextScene(2);
    // Gives a repeated request time to reach the server before the counts are taken; without these
    // frames the checks could pass too early.
    run.kit.world.step(30);
    EXPECT_EQ(server.count(kListPath), 1);
    EXPECT_EQ(server.requests().size(), 1 + c.images.size());
    EXPECT_TRUE(allActive(run.adverts.banners, c.bannerLoaded));  // shown at once, or hidden for good
  }
}

TEST(SelfAds, TheImagesArriveWhileFramesKeepRunning) {
  ScriptedServer server;
  server.set(kListPath, {200, threeGames(server.base()), "application/json"});
  server.set("/img/ll1.png", {200, pngBytes(8, 2), "image/png", 500});
  server.set("/img/fl1.png", {200, pngBytes(8, 8), "image/png", 500});
  HouseRun run(server.base());
  run.kit.world.step();
  // Taken after the step that read the list, since that read holds its frame. Only frames run
  // while the banner is on its way are counted.
  const unsigned long listRead = Time::frameCount();
  ASSERT_TRUE(runUntilWall(run.kit.world, [] { return SelfAds::instance->bannerLoaded; }));
  // Over half a second of waiting for the server, the game went on drawing frames.
  EXPECT_GT(Time::frameCount() - listRead, 10u);
  ASSERT_TRUE(runUntilWall(run.kit.world, [] { return SelfAds::instance->interstialLoaded; }));
}

TEST(SelfAds, NoRequestWithoutTheNetworkAnAddressOrASecureAddress) {
  ScriptedServer server;
  server.set(kListPath, {200, threeGames(server.base()), "application/json"});
  struct Case {
    const char* what;
    std::string host;
    bool reachable;
    bool netCheck;
    const char* says;  // a line of the log
  } cases[] = {
      {"no network", server.base(), false, false, nullptr},
      {"no address", "", true, true, "no server address is set"},
      {"plain http off this machine", "http://games.example.com", true, true, "only https addresses are fetched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    HouseRun run(c.host);
    run.kit.net->set(c.reachable ? Reachability::ViaWifiOrCable : Reachability::NotReachable);
    run.kit.world.step();
    run.nextScene();  // a second scene asks again, and says so no more often
    EXPECT_EQ(log.contains("net check"), c.netCheck);
    if (c.says) {
      // The missing address is reported once for the whole run, the refused http address once in
      // each of the two scenes.
      EXPECT_EQ(log.count(c.says), c.host.empty() ? 1 : 2);
    }
    EXPECT_FALSE(SelfAds::instance->list());
  }
  // In the first case the host is this live server with a good list ready, so an empty log shows
  // that the network is checked before a request goes out.
  EXPECT_TRUE(server.requests().empty());
}

TEST(SelfAds, ASecondSelfAdsInALaterSceneChangesNothing) {
  ScriptedServer server;
  HouseRun run(server.base());
  SelfAds* first = SelfAds::instance.get();
  // The later object must not take over the instance: it goes with its scene at the next load,
  // while the first one lives on.
  run.kit.world.load([] { content::node("Stray").addComponent<SelfAds>(); }, "Next", 91);
  EXPECT_EQ(SelfAds::instance.get(), first);
  run.kit.world.load([] { content::node("Empty"); }, "Other", 92);
  EXPECT_EQ(SelfAds::instance.get(), first);  // the first is kept; the stray went with its scene
  EXPECT_EQ(findObjectsOfType<SelfAds>().size(), 1u);
}

TEST(SelfAds, TheServerIsTheStoredAddressUnlessTheCommandLineGivesAnother) {
  ScriptedServer stored, given;
  for (ScriptedServer* s : {&stored, &given}) s->set(kListPath, {200, "{}", "application/json"});
  struct Case {
    bool commandLine;
    ScriptedServer* asked;
  } cases[] = {{false, &stored}, {true, &given}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    AdsKit kit;
    // The stored address ends in a slash, yet the request must still arrive at kListPath, so
    // joining the two must not double the slash.
    Settings::setString(keys::SelfAdsHost, stored.base() + "/");
    if (c.commandLine) Services::setAdsHost(given.base());
    kit.startRun([] { HouseRun::scene(1); });
    SelfAds::instance->currentgameID = "42";
    kit.world.step();
    EXPECT_TRUE(SelfAds::instance->list());
    EXPECT_EQ(c.asked->count(kListPath), 1);
  }
  // Both servers live through both cases, so their counts carry over: 1 + 1 = 2. Had the second
  // case asked the stored server as well, the sum would be 3.
  EXPECT_EQ(stored.count(kListPath) + given.count(kListPath), 2);
}

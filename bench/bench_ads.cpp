// House adverts: the cost of a frame while an image download is being polled, against the same
// frame without one, and reading a 1 MB game list into records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads/SelfAds.h"
#include "ads/SelfAdsList.h"
#include "content/Content.h"
#include "content/GameStatics.h"
#include "content/adverts/AdvertManagers.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Texture.h"
#include "engine/services/AdvertOverlay.h"
#include "engine/services/ImageDecode.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/services/ScriptedServer.h"
#include "tests/engine/services/TestImages.h"

using namespace engine;

namespace {

// The garage with the kept managers, stepped frame by frame; with `polling`, an image download
// that the server never answers is being looked at every 66 ms meanwhile.
void frames(benchmark::State& state, bool polling) {
  Log::setEcho(false);
  ScriptedServer server;
  server.set("/held.png", {200, "", "image/png", 3'600'000});
  {
    TestWorld world(1.0 / 60.0);
    content::resetGameStatics();
    content::registerAll();
    Services::setAdvertising(std::make_unique<LocalAdvertisingService>());
    world.engine().addModule(std::make_unique<InputSystem>());
    world.engine().addModule(std::make_unique<AdvertOverlay>());
    world.engine().addModule(std::make_unique<UISystem>());
    world.load([] { content::buildKeptManagers(); });
    world.engine().loadSceneNow(SceneList::find("1Garage"));
    std::shared_ptr<Texture> result;
    if (polling) SelfAds::instance->startRoutine(SelfAds::instance->GetRemoteTexture(server.url("/held.png"), result));
    world.step(10);
    for (auto _ : state) world.step();
    state.counters["downloaded"] = result ? 1 : 0;
  }
  Services::reset();
}

void BM_GarageFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageFrameWhileAnImageDownloads(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_GarageFrameWhileAnImageDownloads)->Unit(benchmark::kMicrosecond);

// A list of games of about 1 MB, as a large server answer would be.
std::string bigList() {
  std::string text = R"({"response":"success","games":[)";
  for (int i = 0; text.size() < (1u << 20) - 600; ++i) {
    if (i) text += ',';
    const std::string n = std::to_string(i);
    text += R"({"game_name":"Game )" + n + R"(","apple_link":"https://apps.example/a)" + n +
            R"(","google_link":"https://play.example/g)" + n + R"(","huwaie_link":"",)"
            R"("logo_landscape":"https://cdn.example/ll.png","logo_potrait":"https://cdn.example/lp.png",)"
            R"("feature_landscape":"https://cdn.example/fl.png","feature_potrait":"https://cdn.example/fp.png"})";
  }
  return text + "]}";
}

void BM_ReadGameList1MB(benchmark::State& state) {
  const std::string body = bigList();
  std::size_t games = 0;
  for (auto _ : state) {
    auto list = readSelfAdsList(body);
    games = list ? list->games.size() : 0;
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["games"] = static_cast<double>(games);
  state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadGameList1MB)->Unit(benchmark::kMillisecond);

void BM_DecodeBannerImage(benchmark::State& state) {
  const std::string png = pngBytes(560, 140);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  for (auto _ : state) benchmark::DoNotOptimize(decodeImage(bytes));
}
BENCHMARK(BM_DecodeBannerImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

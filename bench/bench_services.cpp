// Costs the game pays per call: zlib of the benchmark's paragraph, round-trip date text, reading a
// game list into records, a scratch file written and deleted, and a monotonic timestamp.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/services/Compression.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "engine/services/Monotonic.h"

using namespace engine;

namespace {
const std::string paragraph =
    "Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, totam rem "
    "aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae dicta sunt explicabo. "
    "Nemo enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur magni "
    "dolores eos qui ratione voluptatem sequi nesciunt. Neque porro quisquam est, qui dolorem ipsum quia dolor sit "
    "amet, consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore magnam "
    "aliquam quaerat voluptatem. Ut enim ad minima veniam, quis nostrum exercitationem ullam corporis suscipit "
    "laboriosam, nisi ut aliquid ex ea commodi consequatur? Quis autem vel eum iure reprehenderit qui in ea "
    "voluptate velit esse quam nihil molestiae consequatur, vel illum qui dolorem eum fugiat quo voluptas nulla "
    "pariatur?";

void BM_CompressParagraph(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Compression::compress(paragraph, 9));
  // Counts the uncompressed size, as the decompression benchmark does, so the two throughput
  // figures can be compared directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paragraph.size()));
}
BENCHMARK(BM_CompressParagraph);

void BM_DecompressParagraph(benchmark::State& state) {
  // Packed once outside the loop, so only unpacking is timed.
  const auto packed = Compression::compress(paragraph, 9);
  for (auto _ : state) benchmark::DoNotOptimize(Compression::decompress(packed));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paragraph.size()));
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_DecompressParagraph);

void BM_DateRoundTrip(benchmark::State& state) {
  // The result is dereferenced directly, so this text must stay one that parses. It carries seven
  // fractional digits and an offset, and each pass times both formatting and parsing.
  const DateTime d = *DateTime::parseRoundTrip("2025-03-01T10:00:00.1234567+01:00");
  for (auto _ : state) benchmark::DoNotOptimize(DateTime::parseRoundTrip(d.toRoundTrip()));
}
BENCHMARK(BM_DateRoundTrip);

void BM_DateNow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DateTime::now());
}
BENCHMARK(BM_DateNow);

struct Game {
  std::string game_name, google_link, logo_landscape, logo_potrait, feature_landscape, feature_potrait;
};
// The keys must be spelled exactly as in the text built below, "potrait" included.
void readJson(const nlohmann::json& j, Game& g) {
  Json::field(j, "game_name", g.game_name);
  Json::field(j, "google_link", g.google_link);
  Json::field(j, "logo_landscape", g.logo_landscape);
  Json::field(j, "logo_potrait", g.logo_potrait);
  Json::field(j, "feature_landscape", g.feature_landscape);
  Json::field(j, "feature_potrait", g.feature_potrait);
}
struct GameList {
  std::string response;
  std::vector<Game> games;
};
// The "games" field is a vector of Game, so reading it relies on the readJson overload for a
// single record.
void readJson(const nlohmann::json& j, GameList& l) {
  Json::field(j, "response", l.response);
  Json::field(j, "games", l.games);
}

// Builds the text once, with 3 or 50 records, and times only the reading. Each record also has an
// "apple_link" and a "huwaie_link" that Game has no field for, so passing over unread keys is part
// of the cost.
void BM_JsonGameList(benchmark::State& state) {
  std::string text = R"({"response":"success","games":[)";
  for (int i = 0; i < state.range(0); ++i) {
    // A comma goes before each record but the first, which keeps the array valid JSON, even when
    // it is empty.
    if (i) text += ',';
    text += R"({"game_name":"Game )" + std::to_string(i) +
            R"(","apple_link":"https://apps.example/a","google_link":"https://play.example/g","huwaie_link":"",)"
            R"("logo_landscape":"https://cdn.example/ll.png","logo_potrait":"https://cdn.example/lp.png",)"
            R"("feature_landscape":"https://cdn.example/fl.png","feature_potrait":"https://cdn.example/fp.png"})";
  }
  text += "]}";
  for (auto _ : state) {
    // A fresh list in each pass starts with no strings or vector storage to reuse, so their
    // allocation is timed every time.
    GameList list;
    benchmark::DoNotOptimize(Json::readInto(text, list));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonGameList)->Arg(3)->Arg(50);

void BM_ScratchFileWriteDelete(benchmark::State& state) {
  // Nothing here turns the echo back on, so it also stays off for the benchmarks that run later in
  // this process.
  Log::setEcho(false);
  TestWorld w;
  for (auto _ : state) {
    // The 445-character copy is made inside the loop and counts toward the time. Since the file is
    // removed in each pass, each write has to create it anew.
    Files::writeText("jsonTest0.txt", paragraph.substr(0, 445));
    Files::remove("jsonTest0.txt");
  }
}
BENCHMARK(BM_ScratchFileWriteDelete);

void BM_MonotonicTicks(benchmark::State& state) {
  // DoNotOptimize keeps the compiler from dropping the unused result, which matters most for a
  // body as small as this single call.
  for (auto _ : state) benchmark::DoNotOptimize(Monotonic::ticks());
}
BENCHMARK(BM_MonotonicTicks);
}  // namespace

BENCHMARK_MAIN();

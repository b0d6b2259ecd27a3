/*
 * Cycles loading quotes in a coroutine until LoadNextScene stops it and schedules the scene change
 * by name.
 */
#include "benchmark/BenchmarkSceneManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;

// callLater finds the method by this string, so it must match the one used in LoadNextScene.
BenchmarkSceneManager::BenchmarkSceneManager() { registerCall("LoadScene", [this] { LoadScene(); }); }

void BenchmarkSceneManager::onStart() { quotesRoutine = startRoutine(Quotes()); }

Routine BenchmarkSceneManager::Quotes() {
  // With no quotes there is nothing to show; the scene still moves on when the benchmark is done.
  while (!loadingQuotes.empty()) {
    const std::size_t index = static_cast<std::size_t>(quotesCount);
    const std::string quote = index < loadingQuotes.size() ? loadingQuotes[index] : loadingQuotes.back();
    Log::info(std::to_string(quotesCount));
    std::string dots;
    // Five steps of a second each: the bare quote, then one to four dots, so a quote stays for 5
    // s.
    for (int i = 0; i <= 4; ++i) {
      if (loadingQuotesText) loadingQuotesText->text = quote + dots;
      co_await Seconds(1.0);
      dots += '.';
    }
    // Stops at the last index, so the final quote repeats until the routine is stopped.
    if (quotesCount < static_cast<int>(loadingQuotes.size()) - 1) ++quotesCount;
  }
}

void BenchmarkSceneManager::LoadNextScene() {
  if (sceneChanged) return;
  sceneChanged = true;
  if (quotesRoutine) stopRoutine(quotesRoutine);
  quotesRoutine = 0;
  callLater("LoadScene", 3.0f);
}

void BenchmarkSceneManager::LoadScene() {
  SceneManager::loadSceneAsync("0Loading");
  Log::info("Loading Scene....................");
}

#pragma once
// The benchmark scene's loading screen: shows its quotes one after another, each gaining a dot a
// second, until the benchmark is done; then, 3 s later, loads the loader scene.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

class BenchmarkSceneManager : public engine::Behaviour {
 public:
  std::vector<std::string> loadingQuotes;
  engine::Ref<engine::Text> loadingQuotesText;

  BenchmarkSceneManager();
  void onStart() override;
  // Bound to the benchmark's done actions; only the first call acts.
  void LoadNextScene();

  int quoteIndex() const { return quotesCount; }

 private:
  engine::Routine Quotes();
  void LoadScene();

  bool sceneChanged = false;
  engine::RoutineHandle quotesRoutine = 0;
  int quotesCount = 0;
};

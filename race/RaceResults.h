#pragma once
// The end of a race: the announcement and results panels, the rewards and their counters, the
// coin balance and the result's analytics event. A win and a loss differ only in their table.
#include <string>

#include "engine/core/Engine.h"

class GameManager;
class UIManager;
namespace engine {
class Text;
}

class RaceResults {
 public:
  enum class Outcome { Win, Loss };

  explicit RaceResults(GameManager& race) : race_(race) {}

  // Runs on the race manager, so it ends with the race and needs no checks of its own host.
  engine::Routine sequence(Outcome outcome, float delay);
  // The rewards of a finished race, counted up on the results panel and added to the balance.
  void pay(Outcome outcome);
  void grantDoubleReward();

  static engine::Routine counter(float delayTime, float startFrom, float targetVal, float duration,
                                 engine::Ref<engine::Text> scoreText);
  // The race's coin text: one decimal and K, M, B or T from a thousand on.
  static std::string formatCoins(float value);

 private:
  GameManager& race_;
};

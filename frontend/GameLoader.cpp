/*
 * Writes version and date once and the clock every second, and in any scene but the first of the
 * build goes straight on to StartGame. StartGame picks the scene by whether the NewComer key
 * exists and hands it to the progress-bar routine.
 */
#include "frontend/GameLoader.h"

#include <cstdio>

#include "common/Keys.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ProgressBarLoad.h"

using namespace engine;

// callRepeating finds UpdateTime by this name, so both strings must agree.
GameLoader::GameLoader() { registerCall("UpdateTime", [this] { UpdateTime(); }); }

std::string GameLoader::dateTextOf(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
  return buf;
}

std::string GameLoader::timeTextOf(int hour, int minute, int second) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

void GameLoader::onStart() {
  if (SceneManager::activeScene().buildIndex != 0) StartGame();
  ShowGameVersion();
  UpdateDate();
  callRepeating("UpdateTime", 0.0f, 1.0f);
}

void GameLoader::ShowGameVersion() {
  if (versionText) versionText->text = "Version " + Application::version();
}

void GameLoader::UpdateDate() {
  DateTime now = DateTime::now();
  if (dateText) dateText->text = dateTextOf(now.year(), now.month(), now.day());
}

void GameLoader::UpdateTime() {
  DateTime now = DateTime::now();
  if (timeText) timeText->text = timeTextOf(now.hour(), now.minute(), now.second());
}

void GameLoader::StartGame() {
  std::string target, line;
  if (!Settings::hasKey(keys::NewComer)) {
    // Only the key's presence counts, so this line is what sends later starts to the garage.
    Settings::setInt(keys::NewComer, 1);
    Settings::setInt(keys::FinalTheme, 2);
    for (int theme = 0; theme < 3; ++theme) Settings::setInt(keys::themeFurthestLevel(theme), 0);
    target = "DemoScene";
    line = "Demo Scene Called!";
  } else {
    target = "1Garage";
    line = "Garage Scene Called!";
  }
  startRoutine(LoadScene(target));
  Log::info(line);
}

Routine GameLoader::LoadScene(std::string sceneName) {
  ProgressBar bar;
  bar.text = loaderText;
  if (!loaderImage.empty()) bar.image = loaderImage.front();
  // The bar works through pointers into this object, which has to outlive the routine.
  bar.currentValue = &currentValue;
  bar.targetValue = &targetValue;
  bar.speed = progressAnimationMultiplier;
  // The scene goes by name here, so the index is -1.
  return progressBarLoad(bar, SceneTarget{std::move(sceneName), -1});
}

/*
 * Free functions for the program's version, quitting and frame-rate target.
 */
#pragma once
#include <string>

namespace engine::Application {

std::string version();
void quit();
bool isQuitting();
int targetFrameRate();
void setTargetFrameRate(int fps);

}  // namespace engine::Application

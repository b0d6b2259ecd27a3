#pragma once
#include "CommandLine.h"

namespace app {

// Sets the engine up from the command line, runs the scene loop and prints the summary.
int runGame(const Options& options);

}  // namespace app

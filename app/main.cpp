/*
 * Turns the arguments into options for the game loop; a leading help flag ends with 0 before any
 * parsing, a command line that fails to parse with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  std::string error;
  auto options = app::parseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "offroad: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  return app::runGame(*options);
}

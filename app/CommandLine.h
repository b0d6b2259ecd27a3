#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Display { Auto, Headless, None };

struct Options {
  Display display = Display::Auto;
  std::string dataDir;
  std::string scene;
  std::string script;
  std::string screenshotDir;
  double fixedFrame = 0.0;  // 0: real time
  double maxSeconds = 0.0;  // 0: no limit
  bool autopilot = false;
  bool devAids = false;  // collider outlines on, and the development aids' keys
  std::string ads = "local";
  std::string adsHost;
};

// Parses argv; on a bad argument returns nullopt and sets `error`. Numbers must be finite and in range,
// values present and not empty; a script must be a readable file and a directory not a file.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app

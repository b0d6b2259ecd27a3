#include "CommandLine.h"

#include <charconv>

namespace app {
namespace {
bool toDouble(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string usage() {
  return "usage: offroad [--headless | --no-render] [--scene NAME] [--data-dir DIR] [--script FILE]\n"
         "               [--fixed-frame SECONDS] [--max-seconds N] [--screenshot-dir DIR] [--autopilot]\n"
         "               [--ads local|off] [--ads-host URL]\n";
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](double& out, bool positive) {
      std::string v;
      if (!value(v)) return false;
      if (!toDouble(v, out) || out < 0 || (positive && out <= 0)) {
        error = a + " needs a positive number, not '" + v + "'";
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--headless") o.display = Display::Headless;
    else if (a == "--no-render") o.display = Display::None;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--scene") ok = value(o.scene);
    else if (a == "--data-dir") ok = value(o.dataDir);
    else if (a == "--script") ok = value(o.script);
    else if (a == "--screenshot-dir") ok = value(o.screenshotDir);
    else if (a == "--ads-host") ok = value(o.adsHost);
    else if (a == "--ads") {
      ok = value(o.ads);
      if (ok && o.ads != "local" && o.ads != "off") {
        error = "--ads takes local or off";
        ok = false;
      }
    } else if (a == "--fixed-frame") ok = number(o.fixedFrame, true);
    else if (a == "--max-seconds") ok = number(o.maxSeconds, true);
    else {
      error = "unknown argument: " + a;
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  return o;
}

}  // namespace app

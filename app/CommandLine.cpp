/*
 * Turns the program's arguments into Options, stopping at the first bad one with a message that
 * names it. The loop in parseCommandLine matches one option at a time, and small lambdas fetch its
 * value, check it and report failure through the shared error string. Since a failure returns
 * nullopt, half-filled options never reach the caller.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

struct Range {
  double lo, hi;
  // Tells whether lo itself is allowed; says completes the message "takes ..., not ...".
  bool loIncluded;
  const char* says;
};
// A step below a microsecond never reaches a useful game time; above a second no physics is left.
constexpr Range kFrameStep{1e-6, 1.0, true, "a step of 0.000001 to 1 seconds"};
// Zero is left out because in Options a maxSeconds of 0 means no limit.
constexpr Range kRunLength{0.0, 1e6, false, "a number of seconds above 0 and up to 1000000"};

bool toDouble(const std::string& s, double& out) {
  // The whole text must be consumed: "0.5s" stops at the s and is refused. from_chars also accepts
  // "inf" and "nan", which inRange then turns away.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool inRange(double v, const Range& r) {
  return std::isfinite(v) && (r.loIncluded ? v >= r.lo : v > r.lo) && v <= r.hi;
}

// What is wrong with a path given for a directory or a file to read; empty when it is usable.
std::string dirProblem(const std::string& dir) {
  // A directory that does not exist yet passes; only an existing path of another type is a
  // problem. The error_code overloads keep file system errors from throwing.
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) return dir + " is not a directory";
  return "";
}

std::string scriptProblem(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return "there is no file " + file;
  if (!std::filesystem::is_regular_file(file, ec)) return file + " is not a file";
  // Opening the file is the only one of the three tests that shows whether this process may read
  // it.
  if (!std::ifstream(file)) return file + " cannot be read";
  return "";
}

}  // namespace

std::string usage() {
  return "usage: offroad [--headless | --no-render] [--scene NAME] [--data-dir DIR] [--script FILE]\n"
         "               [--fixed-frame SECONDS] [--max-seconds N] [--screenshot-dir DIR] [--autopilot]\n"
         "               [--ads local|off] [--ads-host URL] [--dev-aids]\n";
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns false so that the helpers below can set the message and fail in one statement, and
    // the result ends up in ok.
    auto fail = [&](std::string why) {
      error = std::move(why);
      return false;
    };
    // The next argument, unless it is missing, empty or another option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return fail(a + " needs a value");
      const std::string& next = args[i + 1];
      if (next.empty()) return fail(a + " needs a value, not an empty one");
      // "--scene --headless" stops here instead of taking the option as a name. A single dash gets
      // through, so "--max-seconds -1" is refused by the range check.
      if (next.rfind("--", 0) == 0) return fail(a + " needs a value before " + next);
      // Steps over the value, so the loop's own increment lands on the next option.
      out = args[++i];
      return true;
    };
    auto number = [&](double& out, const Range& range) {
      std::string v;
      if (!value(v)) return false;
      if (!toDouble(v, out) || !inRange(out, range)) return fail(a + " takes " + range.says + ", not '" + v + "'");
      return true;
    };
    auto checked = [&](std::string& out, std::string (*problem)(const std::string&)) {
      if (!value(out)) return false;
      // Runs after the value is already stored, which does no harm because a failure discards all
      // the options.
      std::string why = problem(out);
      return why.empty() || fail(a + ": " + why);
    };
    bool ok = true;
    // A repeated option overwrites the earlier one: "--headless --no-render" ends as
    // Display::None.
    if (a == "--headless") o.display = Display::Headless;
    else if (a == "--no-render") o.display = Display::None;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--dev-aids") o.devAids = true;
    else if (a == "--scene") ok = value(o.scene);
    else if (a == "--data-dir") ok = checked(o.dataDir, dirProblem);
    else if (a == "--script") ok = checked(o.script, scriptProblem);
    else if (a == "--screenshot-dir") ok = checked(o.screenshotDir, dirProblem);
    else if (a == "--ads-host") ok = value(o.adsHost);
    else if (a == "--ads") {
      ok = value(o.ads);
      if (ok && o.ads != "local" && o.ads != "off") ok = fail("--ads takes local or off");
    } else if (a == "--fixed-frame") ok = number(o.fixedFrame, kFrameStep);
    else if (a == "--max-seconds") ok = number(o.maxSeconds, kRunLength);
    else ok = fail("unknown argument: " + a);
    if (!ok) return std::nullopt;
  }
  return o;
}

}  // namespace app

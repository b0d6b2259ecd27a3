/*
 * Turns the text of an input script into a time-ordered list of commands. The file is read whole
 * into memory, then cut into lines; each line loses its comment, is split into words and is
 * checked as a time followed by a verb with its arguments. A line that fails a check is logged
 * with its number and left out, so one typo does not cost the rest of the script.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The words are views into the caller's text, so they must not outlive it. Trailing blanks add no
// empty word, because a word is kept only when i moved past start.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole of s must be one finite number: "2.5s" fails because from_chars stops before the end,
// and "inf" parses but fails isfinite. `out` may have been written even when this returns false.
template <class T>
bool number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(static_cast<double>(out));
}

// Fills `c` from the words after the time; returns what is wrong, or empty.
std::string parseCommand(const std::vector<std::string_view>& w, ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  // The caller must pass at least two words; with fewer, the subtraction below would wrap around.
  const std::string_view verb = w[1];
  const std::size_t args = w.size() - 2;
  if (verb == "tap" || verb == "screenshot") {
    if (args != 1) return std::string(verb) + " takes one name";
    c.kind = verb == "tap" ? Kind::Tap : Kind::Screenshot;
    c.name = w[2];
    return {};
  }
  if (verb == "quit") {
    if (args != 0) return "quit takes nothing";
    c.kind = Kind::Quit;
    return {};
  }
  if (verb == "axis") {
    if (args != 2 || !number(w[3], c.value)) return "axis takes a name and a number";
    c.kind = Kind::Axis;
    c.name = w[2];
    return {};
  }
  if (verb == "key") {
    if (args != 2) return "key takes down|up|press and a key";
    if (w[2] == "down") c.kind = Kind::KeyDown;
    else if (w[2] == "up") c.kind = Kind::KeyUp;
    else if (w[2] == "press") c.kind = Kind::KeyPress;
    else return "key takes down, up or press, not '" + std::string(w[2]) + "'";
    auto k = keyFromName(w[3]);
    if (!k) return "unknown key '" + std::string(w[3]) + "'";
    c.key = *k;
    return {};
  }
  if (verb == "swipe") {
    float v[5];
    if (args != 5) return "swipe takes x0 y0 x1 y1 seconds";
    for (int i = 0; i < 5; ++i)
      if (!number(w[static_cast<std::size_t>(2 + i)], v[i])) return "swipe takes x0 y0 x1 y1 seconds";
    if (v[4] < 0) return "swipe takes a duration of 0 or more";
    c.kind = Kind::Swipe;
    c.from = {v[0], v[1]};
    c.to = {v[2], v[3]};
    c.duration = v[4];
    return {};
  }
  return "unknown command '" + std::string(verb) + "'";
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= gives a last pass at pos == size, which sees an empty line and skips it; setting pos to
  // end + 1 then ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    std::string error;
    if (!number(w[0], c.at) || c.at < 0) error = "a line starts with its time in seconds";
    else if (w.size() < 2) error = "a time needs a command";
    else error = parseCommand(w, c);
    if (!error.empty()) {
      Log::warning("Input script line " + std::to_string(lineNo) + ": " + error + "; skipped");
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  // The sort must be stable so that "3 key down M" followed by "3 key up M" still presses before
  // it releases.
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    Log::error("Input script: cannot read " + path.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str());
}

}  // namespace engine

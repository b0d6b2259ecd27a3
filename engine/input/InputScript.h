#pragma once
// Timed input lines for unattended runs (--script FILE), one command a line:
//   2.5 tap PauseBtn               press the named button
//   0 axis Vertical 1              hold an axis at a value until changed
//   3 key down M | key up M | key press M
//   5 swipe 800 500 600 500 0.2    drag from (800,500) to (600,500) over 0.2 s, 1920x1080 pixels
//   9 screenshot name.png
//   60 quit
// Times are seconds of the engine's real clock. '#' starts a comment; bad lines are logged and skipped.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Tap, Axis, KeyDown, KeyUp, KeyPress, Swipe, Screenshot, Quit };
  double at = 0;
  Kind kind = Kind::Quit;
  std::string name;  // button, axis or file name
  float value = 0;   // axis value
  Key key = Key::None;
  Vec2 from{0, 0}, to{0, 0};
  float duration = 0;
  int line = 0;  // in the script text, from 1
};

struct InputScript {
  // Commands in time order (lines of equal time keep their order).
  std::vector<ScriptCommand> commands;

  static InputScript parse(std::string_view text);
  // Null (logged) when the file cannot be read.
  static std::optional<InputScript> load(const std::filesystem::path& path);
};

}  // namespace engine

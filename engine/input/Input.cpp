/*
 * Answers the game's input queries from the current input system and converts between keys and
 * their names. Queries other than the mouse position go through game(), so without an input
 * system, or while game input is blocked, they give false, zero or an empty string. The mouse
 * position, axis settings and handlers go through sys() and ignore the block.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

struct KeyNameEntry {
  Key key;
  std::string_view name;
};

// Order matters: keyName() returns the first entry for a key, so "UpArrow" must stand before its
// alias "Up". keyFromName() accepts either.
constexpr std::array kNamed{
    KeyNameEntry{Key::UpArrow, "UpArrow"},       KeyNameEntry{Key::DownArrow, "DownArrow"},
    KeyNameEntry{Key::LeftArrow, "LeftArrow"},   KeyNameEntry{Key::RightArrow, "RightArrow"},
    KeyNameEntry{Key::UpArrow, "Up"},            KeyNameEntry{Key::DownArrow, "Down"},
    KeyNameEntry{Key::LeftArrow, "Left"},        KeyNameEntry{Key::RightArrow, "Right"},
    KeyNameEntry{Key::Space, "Space"},           KeyNameEntry{Key::Escape, "Escape"},
    KeyNameEntry{Key::Escape, "Esc"},            KeyNameEntry{Key::Return, "Return"},
    KeyNameEntry{Key::Return, "Enter"},          KeyNameEntry{Key::Backspace, "Backspace"},
    KeyNameEntry{Key::Tab, "Tab"},               KeyNameEntry{Key::Delete, "Delete"},
    KeyNameEntry{Key::LeftShift, "LeftShift"},   KeyNameEntry{Key::RightShift, "RightShift"},
    KeyNameEntry{Key::LeftControl, "LeftControl"}, KeyNameEntry{Key::RightControl, "RightControl"},
    KeyNameEntry{Key::LeftAlt, "LeftAlt"},       KeyNameEntry{Key::RightAlt, "RightAlt"},
};

// Compares without regard to case. The casts are needed because std::tolower is undefined for a
// negative char.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Checks for an engine before asking for its input system, so a call made without one gets null.
InputSystem* sys() { return Engine::hasCurrent() ? InputSystem::current() : nullptr; }
// The input module as the game sees it: none while game input is blocked.
InputSystem* game() {
  InputSystem* s = sys();
  return s && !s->gameInputBlocked() ? s : nullptr;
}

}  // namespace

// Tries a single letter or digit, then F1 to F12, then "Alpha" with a digit, then the table, all
// without regard to case. An unknown name gives nullopt, not Key::None, so a caller can tell that
// it failed.
std::optional<Key> keyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    // A character that is no digit sets n to 100, and later digits only raise it, so the range
    // check fails: "F12" gives 1, then 12, while "Fx1" gives 100, then 1001.
    for (char c : name.substr(1)) n = std::isdigit(static_cast<unsigned char>(c)) ? n * 10 + (c - '0') : 100;
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  // The last character goes back through the single-character case, so "Alpha7" and "7" give the
  // same key.
  if (name.size() == 6 && sameText(name.substr(0, 5), "Alpha")) return keyFromName(name.substr(5));
  for (const auto& e : kNamed)
    if (sameText(e.name, name)) return e.key;
  return std::nullopt;
}

// The returned view points into static strings or literals, so the caller may keep it without a
// copy.
std::string_view keyName(Key key) {
  // Letters take slots 0 to 25 and digits 26 to 35, which relies on Key placing Alpha0 right after
  // Z: Alpha3 is slot 29.
  static const std::array<std::string, 36> simple = [] {
    std::array<std::string, 36> a;
    for (int i = 0; i < 26; ++i) a[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) a[static_cast<std::size_t>(26 + i)] = std::string("Alpha").append(std::to_string(i));
    return a;
  }();
  static const std::array<std::string, 12> fkeys = [] {
    std::array<std::string, 12> a;
    for (int i = 0; i < 12; ++i) a[static_cast<std::size_t>(i)] = std::string("F").append(std::to_string(i + 1));
    return a;
  }();
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Alpha9))
    return simple[static_cast<std::size_t>(k - static_cast<int>(Key::A))];
  if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12))
    return fkeys[static_cast<std::size_t>(k - static_cast<int>(Key::F1))];
  for (const auto& e : kNamed)
    if (e.key == key) return e.name;
  // This text does not convert back: keyFromName("None") finds no entry.
  return "None";
}

namespace Input {

bool getKey(Key key) { return game() && game()->key(key); }
bool getKeyDown(Key key) { return game() && game()->keyDown(key); }
bool getKeyUp(Key key) { return game() && game()->keyUp(key); }
bool getMouseButton(int b) { return game() && game()->mouseButton(b); }
bool getMouseButtonDown(int b) { return game() && game()->mouseButtonDown(b); }
bool getMouseButtonUp(int b) { return game() && game()->mouseButtonUp(b); }
Vec2 mousePosition() { return sys() ? sys()->mousePosition() : Vec2{0, 0}; }
Vec2 mouseScrollDelta() { return game() ? game()->scrollDelta() : Vec2{0, 0}; }

int touchCount() { return game() ? static_cast<int>(game()->touches().size()) : 0; }

Touch getTouch(int index) {
  // touchCount() is 0 while input is blocked, so every index then fails here and gives a default
  // Touch. Passing this check also means game() is not null below.
  if (index < 0 || index >= touchCount()) {
    Log::error("Input.getTouch: index " + std::to_string(index) + " out of range");
    return {};
  }
  return game()->touches()[static_cast<std::size_t>(index)];
}

std::string inputString() { return game() ? game()->typed() : std::string(); }

namespace {
// Blocked input and a null from readAxis() look the same to the callers, which read both as 0. An
// override is hidden by the block too.
const Axis* findAxis(std::string_view name) {
  InputSystem* s = game();
  return s ? s->readAxis(name) : nullptr;
}
}  // namespace

float getAxis(std::string_view name) {
  const Axis* a = findAxis(name);
  return a ? a->smoothed() : 0.0f;
}

float getAxisRaw(std::string_view name) {
  const Axis* a = findAxis(name);
  return a ? a->rawValue() : 0.0f;
}

void setAxisOverride(std::string_view name, float value) {
  if (InputSystem* s = sys()) s->setAxisOverride(name, value);
  else Log::warning("Input: no input system to hold axis '" + std::string(name) + "'");
}

// Silent without an input system, unlike the setter, since there is then nothing to clear.
void clearAxisOverride(std::string_view name) {
  if (InputSystem* s = sys()) s->clearAxisOverride(name);
}

void setScreenAxis(std::string_view name, float value) {
  if (InputSystem* s = sys()) s->setScreenAxis(name, value);
}

// Without an input system the handler is dropped, not kept for later, so it must be set once the
// engine exists.
void setTapHandler(TapHandler handler) {
  if (InputSystem* s = sys()) s->setTapHandler(std::move(handler));
  else Log::warning("Input: no input system for a tap handler");
}

void setScreenshotHandler(ScreenshotHandler handler) {
  if (InputSystem* s = sys()) s->setScreenshotHandler(std::move(handler));
  else Log::warning("Input: no input system for a screenshot handler");
}

}  // namespace Input
}  // namespace engine

#pragma once
// Reading the player's input: keys, mouse, touches and named axes, through the current engine's
// InputSystem. Without one every query answers "nothing pressed". Positions are pixels with the
// origin at the top-left of the window.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count,
  Enter = Return,
};

// "M", "m", "3", "Space", "Escape", "Enter", "Return", "Left", "LeftArrow", "LeftShift"...
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {

bool getKey(Key key);
bool getKeyDown(Key key);  // pressed this frame
bool getKeyUp(Key key);    // released this frame

// 0 left, 1 right, 2 middle.
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
Vec2 mousePosition();
Vec2 mouseScrollDelta();

// The mouse's left button stands in for finger 0.
int touchCount();
// Touches of this frame in the order they began; out of range gives a default touch (logged).
Touch getTouch(int index);

// Characters typed this frame (UTF-8); backspace is '\b', enter '\n'.
std::string inputString();

// "Horizontal" (left/right arrows, A/D), "Vertical" (up/down arrows, W/S), "Jump" (space):
// -1..1, smoothed as keyboard axes are (they rise and fall at 3 a second and snap through zero).
float getAxis(std::string_view name);
// -1, 0 or 1 from the keys, unsmoothed.
float getAxisRaw(std::string_view name);
// Holds an axis at a value (unattended driving, scripts) until cleared; both getAxis and
// getAxisRaw answer it.
void setAxisOverride(std::string_view name, float value);
void clearAxisOverride(std::string_view name);
// On-screen controls (pedals, steering buttons, a wheel) press an axis as its keys do: the value joins
// the keys' from the next frame on, smoothed alike, until it is set again (0 to let go).
void setScreenAxis(std::string_view name, float value);

// A scripted tap on a named button: the handler presses it and answers whether anything was pressed.
using TapHandler = std::function<bool(const std::string& buttonName)>;
void setTapHandler(TapHandler handler);
// A scripted screenshot: the handler writes the image of the next rendered frame to that file name.
using ScreenshotHandler = std::function<void(const std::string& fileName)>;
void setScreenshotHandler(ScreenshotHandler handler);

}  // namespace Input
}  // namespace engine

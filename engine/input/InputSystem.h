#pragma once
// The input module: collects key, character, mouse, scroll and touch events (from a GLFW window,
// a script or a test) and turns them into this frame's state at the start of each frame.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Axis.h"
#include "engine/input/Input.h"

struct GLFWwindow;

namespace engine {

class InputSystem final : public Module {
 public:
  static constexpr int kMouseButtons = 8;

  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The current engine's input module, or null.
  static InputSystem* current();

  // Installs key, character, mouse button, cursor and scroll callbacks (chaining any installed
  // before). Null detaches and gives the window back its earlier callbacks, so the window must
  // still exist. The window's size becomes the screen size.
  void attachWindow(GLFWwindow* window);
  // Screen size in pixels, for scaling scripted positions given in 1920x1080 reference pixels.
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }

  // Events take effect at the start of the next frame, in the order given.
  void injectKey(Key key, bool down);
  void injectChar(char32_t codepoint);
  void injectMouseButton(int button, bool down);
  void injectMouseMove(Vec2 position);
  void injectScroll(Vec2 delta);
  void injectTouch(int fingerId, TouchPhase phase, Vec2 position);

  void beginFrame() override;

  // This frame's state (what Input answers).
  bool key(Key k) const { return valid(k) && held_[index(k)]; }
  bool keyDown(Key k) const { return valid(k) && down_[index(k)]; }
  bool keyUp(Key k) const { return valid(k) && up_[index(k)]; }
  bool mouseButton(int b) const;
  bool mouseButtonDown(int b) const;
  bool mouseButtonUp(int b) const;
  Vec2 mousePosition() const { return mouse_; }
  // False until a mouse has moved or pressed: before that there is no pointer over anything.
  bool mouseSeen() const { return mouseSeen_; }
  Vec2 scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::string& typed() const { return typed_; }

  // Null for an unknown name.
  Axis* axis(std::string_view name);
  // The same, logging an unknown name once (games read axes every frame).
  const Axis* readAxis(std::string_view name);
  void setAxisOverride(std::string_view name, float value);
  void clearAxisOverride(std::string_view name);
  void setScreenAxis(std::string_view name, float value);

  // While blocked (an advert covers the screen), the game's queries through Input answer
  // "nothing pressed" and axes 0; the UI still reads the pointer here, for the cover's own buttons.
  void setGameInputBlocked(bool on) { gameBlocked_ = on; }
  bool gameInputBlocked() const { return gameBlocked_; }

  void setTapHandler(Input::TapHandler h) { tap_ = std::move(h); }
  void setScreenshotHandler(Input::ScreenshotHandler h) { screenshot_ = std::move(h); }
  // Presses a named button through the tap handler; false (logged) when nothing was pressed.
  bool tap(const std::string& name);
  // False (logged) when no handler is set.
  bool screenshot(const std::string& fileName);

 private:
  struct Event {
    enum class Kind { Key, Char, MouseButton, MouseMove, Scroll, Touch } kind;
    int code = 0;  // key, button, finger or codepoint
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 v{0, 0};
  };
  struct Finger {
    Touch touch;
    Vec2 framePosition{0, 0};  // where it was at the start of the frame
    bool endPending = false;   // ended in the frame it began: reported as Ended next frame
  };
  static bool valid(Key k) { return k > Key::None && k < Key::Count; }
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  void apply(const Event& e);
  void applyTouch(int finger, TouchPhase phase, Vec2 position);
  void startFrameTouches();
  void finishFrameTouches();
  void updateAxes(float dt);
  void forgetWindow();

  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kMouseButtons> buttons_{}, buttonsDown_{}, buttonsUp_{};
  Vec2 mouse_{0, 0};
  bool mouseSeen_ = false;
  Vec2 scroll_{0, 0};
  std::string typed_;
  std::map<int, Finger> fingers_;
  std::vector<int> fingerOrder_;
  std::vector<Touch> touches_;
  std::vector<Event> queue_;
  std::vector<Axis> axes_;
  std::set<std::string, std::less<>> unknownAxes_;
  Input::TapHandler tap_;
  Input::ScreenshotHandler screenshot_;
  Vec2 screen_{1920, 1080};
  GLFWwindow* window_ = nullptr;
  bool gameBlocked_ = false;

  friend class GlfwInputBridge;
};

}  // namespace engine

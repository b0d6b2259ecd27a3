#pragma once
// The application's pause and resume moments, from the window: it pauses when it loses the focus
// or is iconified, and resumes once it has the focus again and is not iconified. A moment is
// sent only when the state changes, so losing the focus and then being iconified pauses once.
#include <functional>

struct GLFWwindow;

namespace app {

class WindowPause {
 public:
  explicit WindowPause(std::function<void(bool paused)> notify) : notify_(std::move(notify)) {}

  void setFocused(bool focused);
  void setIconified(bool iconified);
  bool paused() const { return paused_; }

  // Feeds this window's focus and iconify callbacks into `pause`, which must outlive the window's
  // callbacks (detach before it goes). The window's user pointer is ours.
  static void attach(GLFWwindow* window, WindowPause& pause);
  static void detach(GLFWwindow* window);

 private:
  void update();

  std::function<void(bool)> notify_;
  bool focused_ = true;
  bool iconified_ = false;
  bool paused_ = false;
};

}  // namespace app

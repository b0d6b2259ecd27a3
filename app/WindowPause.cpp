/*
 * Two window flags are combined into one pause state, and the listener hears only its changes. The
 * GLFW callbacks set by attach() find their object through the window's user pointer, and each
 * setter ends in update(), which compares and notifies.
 */
#include "WindowPause.h"

#include <GLFW/glfw3.h>

namespace app {

void WindowPause::setFocused(bool focused) {
  focused_ = focused;
  update();
}

void WindowPause::setIconified(bool iconified) {
  iconified_ = iconified;
  update();
}

void WindowPause::update() {
  const bool paused = !focused_ || iconified_;
  if (paused == paused_) return;
  paused_ = paused;
  if (notify_) notify_(paused);
}

void WindowPause::attach(GLFWwindow* window, WindowPause& pause) {
  if (!window) return;
  glfwSetWindowUserPointer(window, &pause);
  // GLFW takes plain function pointers, so the lambda cannot capture the object and reads it from
  // the user pointer.
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    if (auto* p = static_cast<WindowPause*>(glfwGetWindowUserPointer(w))) p->setFocused(focused == GLFW_TRUE);
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    if (auto* p = static_cast<WindowPause*>(glfwGetWindowUserPointer(w))) p->setIconified(iconified == GLFW_TRUE);
  });
}

void WindowPause::detach(GLFWwindow* window) {
  if (!window) return;
  glfwSetWindowFocusCallback(window, nullptr);
  glfwSetWindowIconifyCallback(window, nullptr);
  glfwSetWindowUserPointer(window, nullptr);
}

}  // namespace app

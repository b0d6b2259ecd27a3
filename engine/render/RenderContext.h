#pragma once
// A GL 3.3 core context: in a GLFW window, or offscreen through EGL on Mesa's surfaceless platform.
#include <cstdint>
#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

class RenderContext {
 public:
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Null with a logged error when the context can't be made.
  static std::unique_ptr<RenderContext> window(int width, int height, const std::string& title);
  static std::unique_ptr<RenderContext> headless();

  GLFWwindow* glfwWindow() const { return window_; }
  bool isWindow() const { return window_ != nullptr; }
  std::uint32_t id() const { return id_; }
  void makeCurrent();
  void swapBuffers();
  // Refreshes of the screen per swap in a window (0: at once); nothing offscreen.
  void setSwapInterval(int n);
  // The refresh rate of the screen the window is on, in Hz; 0 offscreen or when unknown.
  int refreshRate() const { return refreshRate_; }
  // The window's framebuffer size (the asked size offscreen).
  void framebufferSize(int& width, int& height) const;

 private:
  RenderContext() = default;
  bool finish();

  GLFWwindow* window_ = nullptr;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  std::uint32_t id_ = 0;
  int swapInterval_ = -1;
  int refreshRate_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine

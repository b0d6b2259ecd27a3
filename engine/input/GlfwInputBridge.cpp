// Feeds a GLFW window's callbacks into the input system. The callbacks installed before ours are
// kept and called too, so other parts of the app can still listen.
#include <GLFW/glfw3.h>

#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Works by offset within the three ranges, so letters, digits and function keys must be
// consecutive in Key as they are in GLFW: GLFW_KEY_C becomes Key::A + 2. A key with no counterpart
// gives Key::None, which onKey() drops.
Key keyFromGlfw(int k) {
  if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
  if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - GLFW_KEY_0));
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
  switch (k) {
    case GLFW_KEY_UP: return Key::UpArrow;
    case GLFW_KEY_DOWN: return Key::DownArrow;
    case GLFW_KEY_LEFT: return Key::LeftArrow;
    case GLFW_KEY_RIGHT: return Key::RightArrow;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    // Both Enter keys give the same Key, so the game cannot tell them apart.
    case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: return Key::Return;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_TAB: return Key::Tab;
    case GLFW_KEY_DELETE: return Key::Delete;
    case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return Key::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return Key::RightControl;
    case GLFW_KEY_LEFT_ALT: return Key::LeftAlt;
    case GLFW_KEY_RIGHT_ALT: return Key::RightAlt;
    default: return Key::None;
  }
}
}  // namespace

// Links GLFW's plain function callbacks to an InputSystem. attach() installs the callbacks and
// saves the earlier ones in a Binding; each callback finds that Binding by its window, calls the
// earlier handler first and then injects the event. detach() ends the link.
class GlfwInputBridge {
 public:
  // One attached window, the input system it feeds and the callbacks it had before; a null one
  // means none was set.
  struct Binding {
    GLFWwindow* window;
    InputSystem* system;
    GLFWkeyfun key;
    GLFWcharfun chr;
    GLFWmousebuttonfun button;
    GLFWcursorposfun cursor;
    GLFWscrollfun scroll;
    GLFWwindowsizefun size;
  };

  // The result points into the vector of bindings, so it holds only until the next attach() or
  // detach(). Null means the window is not bound.
  static Binding* find(GLFWwindow* w) {
    for (auto& b : bindings())
      if (b.window == w) return &b;
    return nullptr;
  }

  static void attach(InputSystem& sys, GLFWwindow* w) {
    // Any earlier binding of this system goes first. Without this, attaching the same window again
    // would save our own callbacks as the earlier ones.
    detach(sys, true);
    if (!w) return;
    Binding b{w, &sys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Each GLFW setter returns the callback it replaces, which is what detach() needs later.
    b.key = glfwSetKeyCallback(w, onKey);
    b.chr = glfwSetCharCallback(w, onChar);
    b.button = glfwSetMouseButtonCallback(w, onButton);
    b.cursor = glfwSetCursorPosCallback(w, onCursor);
    b.scroll = glfwSetScrollCallback(w, onScroll);
    b.size = glfwSetWindowSizeCallback(w, onSize);
    bindings().push_back(b);
    sys.window_ = w;
    // GLFW reports only later changes, so the present size and pointer position are fed in here;
    // otherwise the input system would not learn them until the first resize or mouse move.
    int width = 0, height = 0;
    glfwGetWindowSize(w, &width, &height);
    if (width > 0 && height > 0) sys.setScreenSize(width, height);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    sys.injectMouseMove({static_cast<float>(x), static_cast<float>(y)});
  }

  // restore: give the window back its earlier callbacks (only while the window still exists).
  static void detach(InputSystem& sys, bool restore) {
    auto& list = bindings();
    for (auto it = list.begin(); it != list.end();) {
      if (it->system != &sys) {
        ++it;
        continue;
      }
      // A destroyed window's handle must not be passed to GLFW, so only the record is dropped.
      if (!restore) {
        it = list.erase(it);
        continue;
      }
      glfwSetKeyCallback(it->window, it->key);
      glfwSetCharCallback(it->window, it->chr);
      glfwSetMouseButtonCallback(it->window, it->button);
      glfwSetCursorPosCallback(it->window, it->cursor);
      glfwSetScrollCallback(it->window, it->scroll);
      glfwSetWindowSizeCallback(it->window, it->size);
      it = list.erase(it);
    }
    sys.window_ = nullptr;
  }

 private:
  // GLFW callbacks carry only the window; this maps it back to its input system.
  static std::vector<Binding>& bindings() {
    static std::vector<Binding> list;
    return list;
  }

  static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    Binding* b = find(w);
    if (!b) return;
    if (b->key) b->key(w, key, scancode, action, mods);
    const Key k = keyFromGlfw(key);
    // Repeats are dropped because the input system is told of presses and releases only. Repeated
    // text still arrives through onChar().
    if (k != Key::None && action != GLFW_REPEAT) b->system->injectKey(k, action == GLFW_PRESS);
  }
  static void onChar(GLFWwindow* w, unsigned int c) {
    Binding* b = find(w);
    if (!b) return;
    if (b->chr) b->chr(w, c);
    // This is the character typed under the user's keyboard layout, whereas GLFW's key codes name
    // positions on a US layout.
    b->system->injectChar(static_cast<char32_t>(c));
  }
  static void onButton(GLFWwindow* w, int button, int action, int mods) {
    Binding* b = find(w);
    if (!b) return;
    if (b->button) b->button(w, button, action, mods);
    b->system->injectMouseButton(button, action == GLFW_PRESS);
  }
  static void onCursor(GLFWwindow* w, double x, double y) {
    Binding* b = find(w);
    if (!b) return;
    if (b->cursor) b->cursor(w, x, y);
    // The position is in screen coordinates from the top left of the content area, the same units
    // as the window size, not framebuffer pixels.
    b->system->injectMouseMove({static_cast<float>(x), static_cast<float>(y)});
  }
  static void onScroll(GLFWwindow* w, double x, double y) {
    Binding* b = find(w);
    if (!b) return;
    if (b->scroll) b->scroll(w, x, y);
    b->system->injectScroll({static_cast<float>(x), static_cast<float>(y)});
  }
  static void onSize(GLFWwindow* w, int width, int height) {
    Binding* b = find(w);
    if (!b) return;
    if (b->size) b->size(w, width, height);
    // A minimised window can report a size of 0; skipping it keeps the last real size.
    if (width > 0 && height > 0) b->system->setScreenSize(width, height);
  }
};

void InputSystem::attachWindow(GLFWwindow* window) {
  // Passing null detaches and restores the earlier callbacks, so the attached window must still
  // exist at that point.
  if (window) GlfwInputBridge::attach(*this, window);
  else if (window_) GlfwInputBridge::detach(*this, true);
}

// For a window that is gone or going: the binding is dropped without a GLFW call.
void InputSystem::forgetWindow() {
  if (window_) GlfwInputBridge::detach(*this, false);
}

}  // namespace engine

/*
 * Creates an OpenGL 3.3 core context, either in a GLFW window or with no window through
 * surfaceless EGL. Both factories make the context current and end in finish(), which checks the
 * version and publishes a new context id; makeCurrent publishes it again on a switch. Code holding
 * GL objects compares that id to tell whether they belong to the current context. A factory that
 * fails logs the reason and returns null.
 */
#include "engine/render/RenderContext.h"

#include <cstring>

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

namespace {
// Matches whole names in a space-separated list, so a name that is only the start of a longer one
// does not count. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

int glfwUsers = 0;  // windows open; GLFW is shut down with the last
}  // namespace

// The id is cleared first, so a mesh destroyed later sees a mismatch and makes no GL calls. The
// EGL display is not terminated: EGL gives the same display to equal requests, so another context
// may be using it.
RenderContext::~RenderContext() {
  if (gl::contextId() == id_) gl::setContextId(0);
  if (window_) {
    glfwDestroyWindow(window_);
    if (--glfwUsers == 0) glfwTerminate();
  }
  if (display_) {
    auto dpy = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    eglReleaseThread();
  }
}

std::unique_ptr<RenderContext> RenderContext::window(int width, int height, const std::string& title) {
  if (glfwUsers == 0 && !glfwInit()) {
    Log::error("RenderSystem: GLFW could not start (no display?)");
    return nullptr;
  }
  // Counted before the window exists; the failure branch below takes it back itself, because the
  // destructor only does so for a context that has a window.
  ++glfwUsers;
  std::unique_ptr<RenderContext> c(new RenderContext());
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  // macOS grants core contexts only to requests that set this.
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  c->window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!c->window_) {
    Log::error("RenderSystem: could not open a " + std::to_string(width) + "x" + std::to_string(height) + " window");
    if (--glfwUsers == 0) glfwTerminate();
    return nullptr;
  }
  c->width_ = width;
  c->height_ = height;
  // Asked once: the query is a round trip to the display server.
  const GLFWvidmode* mode = glfwGetPrimaryMonitor() ? glfwGetVideoMode(glfwGetPrimaryMonitor()) : nullptr;
  // 0 stands for unknown, when there is no monitor or no video mode.
  c->refreshRate_ = mode ? mode->refreshRate : 0;
  // The swap interval applies to the current context, so this has to come before it.
  glfwMakeContextCurrent(c->window_);
  c->setSwapInterval(1);
  // If finish() fails, c is destroyed on return and closes the window with it.
  return c->finish() ? std::move(c) : nullptr;
}

std::unique_ptr<RenderContext> RenderContext::headless() {
  // Asking with no display lists the client's own extensions. EGL may answer null, which
  // hasExtension takes as none.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(client, "EGL_MESA_platform_surfaceless") || !hasExtension(client, "EGL_EXT_platform_base")) {
    Log::error("RenderSystem: EGL has no surfaceless platform");
    return nullptr;
  }
  // The extension's entry point: the core 1.5 one needs a display to learn the version first.
  EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
    Log::error("RenderSystem: no surfaceless EGL display");
    return nullptr;
  }
  if (!hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    Log::error("RenderSystem: EGL display cannot make surfaceless contexts");
    return nullptr;
  }
  // Surfaceless displays offer pbuffer configs only; the default asks for windows.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // EGL_OPENGL_API must be bound before the context is created, since EGL's default is OpenGL ES.
  // eglChooseConfig can succeed with no match, hence the test of count.
  if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
    Log::error("RenderSystem: no EGL config for desktop OpenGL");
    return nullptr;
  }
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    Log::error("RenderSystem: could not create an OpenGL 3.3 core context through EGL");
    return nullptr;
  }
  // From here c owns the context, so the early returns below release it through the destructor.
  std::unique_ptr<RenderContext> c(new RenderContext());
  c->display_ = dpy;
  c->context_ = ctx;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    Log::error("RenderSystem: could not make the EGL context current");
    return nullptr;
  }
  return c->finish() ? std::move(c) : nullptr;
}

// Needs a current context to ask. epoxy gives the version as ten times the major plus the minor,
// so 3.3 is 33.
bool RenderContext::finish() {
  if (epoxy_gl_version() < 33) {
    Log::error("RenderSystem: OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version()));
    return false;
  }
  id_ = gl::nextContextId();
  gl::setContextId(id_);
  return true;
}

void RenderContext::makeCurrent() {
  if (window_)
    glfwMakeContextCurrent(window_);
  else
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
  gl::setContextId(id_);
}

void RenderContext::swapBuffers() {
  if (window_) glfwSwapBuffers(window_);
}

// Does nothing without a window or when n is already set. It acts on the current context, so this
// one must be current.
void RenderContext::setSwapInterval(int n) {
  if (!window_ || n == swapInterval_) return;
  glfwSwapInterval(n);
  swapInterval_ = n;
}


void RenderContext::framebufferSize(int& width, int& height) const {
  width = width_;
  height = height_;
  // Asked anew each time, since a resize or a scaled display makes the pixel size differ from the
  // size the window was opened with.
  if (window_) glfwGetFramebufferSize(window_, &width, &height);
}

}  // namespace engine

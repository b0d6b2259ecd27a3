#include "engine/render/RenderSystem.h"

#include <malloc.h>

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenPasses.h"

namespace engine {

namespace {
RenderSystem* live = nullptr;  // the system whose context draws; one at a time
const RenderStats kNoStats{};

// The first camera to draw on the screen clears it, or, drawing smaller, copies over every pixel of
// it: a clear of the screen before would be a full-screen pass for nothing.
bool cameraClearsScreen() {
  const Camera* first = nullptr;
  for (const Camera* c : Camera::all())
    if (!c->targetTexture && (!first || c->depth < first->depth)) first = c;
  return first && (first->clearFlags == CameraClearFlags::Skybox || first->clearFlags == CameraClearFlags::SolidColor);
}
}  // namespace

RenderSystem* RenderSystem::current() { return live; }

RenderSystem::RenderSystem(RenderMode mode, int width, int height) : mode_(mode) {
  Screen::setSize(width, height);
}

std::unique_ptr<RenderSystem> RenderSystem::create(RenderMode mode, int width, int height) {
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    Log::error("RenderSystem: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<RenderSystem> r(new RenderSystem(mode, width, height));
  if (mode == RenderMode::None) return r;
  if (!r->start(width, height)) return nullptr;
  return r;
}

bool RenderSystem::start(int width, int height) {
  context_ = mode_ == RenderMode::Window ? RenderContext::window(width, height, "Offroad") : RenderContext::headless();
  if (!context_) return false;
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer_ = name;
  if (renderer_.find("llvmpipe") != std::string::npos || renderer_.find("softpipe") != std::string::npos) {
    // The software rasteriser frees and re-allocates its vertex buffers every draw; without this
    // the heap is trimmed and page-faulted back in each frame.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
  }
  Log::info("RenderSystem: " + renderer_ + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  RenderTexture::clearPool();
  screen_ = std::make_shared<RenderTexture>(width, height);
  scene_ = std::make_unique<SceneRenderer>();
  passes_ = std::make_unique<ScreenPasses>();
  if (!scene_->valid() || !passes_->valid() || !screen_->bind()) {
    Log::error("RenderSystem: the renderer's shaders or screen target could not be made");
    passes_.reset();
    scene_.reset();
    screen_.reset();
    context_.reset();
    return false;
  }
  live = this;
  return true;
}

RenderSystem::~RenderSystem() {
  if (!context_) return;
  makeCurrent();
  // GL objects go before their context.
  RenderTexture::clearPool();
  passes_.reset();
  scene_.reset();
  screen_.reset();
  context_.reset();
  if (live == this) live = nullptr;
}

void RenderSystem::makeCurrent() {
  if (!context_) return;
  context_->makeCurrent();
  live = this;
  Screen::setSize(screen_->width(), screen_->height());
}

GLFWwindow* RenderSystem::window() const { return context_ ? context_->glfwWindow() : nullptr; }

bool RenderSystem::shouldClose() const { return window() && glfwWindowShouldClose(window()); }

FramePacing RenderSystem::pacing() const {
  FramePacing p;
  p.window = window() != nullptr;
  if (Engine::hasCurrent()) {
    p.realClock = Engine::current().clock().isReal();
    p.targetFrameRate = Engine::current().targetFrameRate();
  }
  p.refreshRate = context_ ? context_->refreshRate() : 0;
  return p;
}

const RenderStats& RenderSystem::stats() const { return scene_ ? scene_->stats() : kNoStats; }

void RenderSystem::beginFrame() {
  if (window()) glfwPollEvents();
}

void RenderSystem::fitScreenToWindow() {
  if (!window()) return;
  int w = 0, h = 0;
  context_->framebufferSize(w, h);
  if (w < 1 || h < 1 || (w == screen_->width() && h == screen_->height())) return;
  screen_ = std::make_shared<RenderTexture>(w, h);
  Screen::setSize(w, h);
}

void RenderSystem::render() {
  const double now = Time::realtimeSinceStartup();
  if (minDrawInterval_ > 0 && now - lastDrawn_ < minDrawInterval_) return;
  lastDrawn_ = now;
  ++framesDrawn_;
  renderFrame();
}

void RenderSystem::renderFrame() {
  if (!context_) return;
  if (live != this || gl::contextId() != context_->id()) makeCurrent();
  fitScreenToWindow();
  if (!screen_->bind()) return;
  if (!cameraClearsScreen()) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  scene_->render(*screen_, *passes_);

  std::vector<OverlayQuad> quads;
  Overlay::collect(quads);
  if (screen_->bind()) passes_->overlay(quads, screen_->width(), screen_->height());

  if (window()) {
    int w = 0, h = 0;
    context_->framebufferSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    screen_->bind();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_->width(), screen_->height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    context_->setSwapInterval(swapInterval(pacing()));
    context_->swapBuffers();
  } else {
    // Nothing presents an offscreen frame, and a software renderer would otherwise go on gathering
    // frame after frame into one batch of work, drawn only when something reads or it overflows.
    glFlush();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  reportGlErrors();
}

void RenderSystem::reportGlErrors() {
  // Logged once per kind of error so a broken frame doesn't flood the log.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (reportedErrors_.insert(e).second) Log::error("RenderSystem: GL error " + std::to_string(e) + " in a frame");
}

void RenderSystem::finish() {
  if (context_) glFinish();
}

std::vector<std::uint8_t> RenderSystem::readPixels() const {
  return screen_ ? screen_->readPixels() : std::vector<std::uint8_t>{};
}

}  // namespace engine

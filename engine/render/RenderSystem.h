#pragma once
// The renderer as an engine module: draws every camera, then the overlay, into the screen each frame.
// Window: a GLFW window. Headless: an offscreen EGL context on Mesa's surfaceless platform.
// None: no GL at all; everything else in this library still works as data.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FramePacing.h"
#include "engine/render/SceneRenderer.h"

struct GLFWwindow;

namespace engine {

class RenderContext;
class RenderTexture;
class ScreenPasses;

enum class RenderMode { Window, Headless, None };

class RenderSystem : public Module {
 public:
  // Null, with a logged error, when the GL context can't be made.
  static std::unique_ptr<RenderSystem> create(RenderMode mode, int width = 1280, int height = 720);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The live render system with a context, if any (Graphics and Screenshot use it).
  static RenderSystem* current();

  RenderMode mode() const { return mode_; }
  bool hasContext() const { return context_ != nullptr; }
  GLFWwindow* window() const;
  bool shouldClose() const;
  // What paces the frames now: the window, the engine's clock and frame-rate target.
  FramePacing pacing() const;
  // GL_RENDERER ("none" without a context).
  const std::string& rendererName() const { return renderer_; }
  const RenderStats& stats() const;

  void beginFrame() override;
  void render() override;
  // One frame of drawing, outside the engine's loop too (benchmarks).
  void renderFrame();
  // Waits until the GPU has finished the frame (for timing).
  void finish();

  // The screen's colour target; null without a context.
  RenderTexture* screen() const { return screen_.get(); }
  // The last frame as RGBA8 rows from the bottom; empty without a context.
  std::vector<std::uint8_t> readPixels() const;
  SceneRenderer* sceneRenderer() const { return scene_.get(); }
  ScreenPasses* passes() const { return passes_.get(); }
  // Makes this system's context current again (tests with several systems).
  void makeCurrent();

 private:
  RenderSystem(RenderMode mode, int width, int height);
  bool start(int width, int height);
  void fitScreenToWindow();
  void reportGlErrors();

  RenderMode mode_;
  std::string renderer_ = "none";
  std::unique_ptr<RenderContext> context_;
  std::shared_ptr<RenderTexture> screen_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ScreenPasses> passes_;
  std::set<unsigned> reportedErrors_;
};

}  // namespace engine

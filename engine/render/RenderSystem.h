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
  // Draws the frame, unless a draw interval is set and the last frame drawn is more recent than that.
  void render() override;
  // While above 0: a frame that comes sooner than this many seconds of the engine's real time after
  // the last one drawn is not drawn, and the screen keeps its picture. For stretches whose work is not
  // the drawing (the device benchmark's physics test), so frames do not wait on pictures nobody needs.
  // 0 draws every frame.
  void setMinimumDrawInterval(double seconds) { minDrawInterval_ = seconds > 0 ? seconds : 0; }
  double minimumDrawInterval() const { return minDrawInterval_; }
  // Frames drawn by render() so far.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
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
  double minDrawInterval_ = 0;
  double lastDrawn_ = -1e30;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine

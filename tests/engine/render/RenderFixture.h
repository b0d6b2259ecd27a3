#pragma once
// An offscreen renderer on a fresh test world. Tests skip (with a logged reason) only where no EGL
// device can be made at all.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"

namespace render_test {

using namespace engine;

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;

  void SetUp() override {
    QualitySettings::setQualityLevel(2);
    RenderSettings::reset();
    auto rs = RenderSystem::create(RenderMode::Headless, kWidth, kHeight);
    if (!rs) {
      Log::warning("render tests skipped: no EGL device could be made");
      GTEST_SKIP() << "no EGL device";
    }
    system = &world.engine().addModule(std::move(rs));
  }

  // A camera at the origin looking down +z, a sun from above-behind.
  void buildBasicScene(std::function<void()> more = {}) {
    world.load([&, more] {
      auto& cam = createObject("Main Camera");
      cam.tag = "MainCamera";
      camera = cam.addComponent<Camera>();
      camera->clearFlags = CameraClearFlags::SolidColor;
      camera->backgroundColor = {0, 0, 0, 1};
      auto& sun = createObject("Sun");
      sun.transform().setEulerAngles({50, 30, 0});
      sun.addComponent<Light>();
      if (more) more();
    });
  }

  ScreenImage frame() {
    system->renderFrame();
    return Screenshot::readPixels();
  }

  static Vec4 color(std::uint32_t px) {
    return {static_cast<float>(px >> 24) / 255.0f, static_cast<float>((px >> 16) & 255) / 255.0f,
            static_cast<float>((px >> 8) & 255) / 255.0f, static_cast<float>(px & 255) / 255.0f};
  }

  TestWorld world;
  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
};

}  // namespace render_test

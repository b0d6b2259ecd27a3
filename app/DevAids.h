#pragma once
// Development aids for laying out and checking scenes: outlines over every invisible box collider
// (and whatever else the scene's behaviours draw as outlines), and a layout camera that blends from
// a flat overhead view into perspective on Space. F9 switches the outlines, F10 the layout camera;
// the keys work in a debug build, or in any build started with --dev-aids, which also starts with
// the outlines on.
#include <memory>

#include "GizmoDrawing.h"
#include "engine/core/Engine.h"

namespace app {

class DevAids final : public engine::Module {
 public:
  // `outlines`: on from the start; `keys`: F9 and F10 switch the aids.
  DevAids(bool outlines, bool keys);

  void beginFrame() override;
  void render() override;
  void sceneLoaded() override;

  bool outlines() const { return outlines_; }
  bool layoutCamera() const { return static_cast<bool>(camera_); }
  void setOutlines(bool on);
  void setLayoutCamera(bool on);
  const GizmoDrawing& drawing() const { return drawing_; }

  // Whether a build without --dev-aids has the keys.
  static bool keysInThisBuild();

 private:
  bool outlines_;
  bool keys_;
  engine::Ref<engine::GameObject> camera_;
  GizmoDrawing drawing_;
};

// Outlines every invisible box collider of the live scene, active or not: a child sized to the
// box carries the outline drawer. Boxes already outlined are left as they are.
void outlineColliders();
// Takes the outlines away again.
void removeOutlines();

}  // namespace app

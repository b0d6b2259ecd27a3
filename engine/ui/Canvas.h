#pragma once
// The root of a screen-space UI: scales a layout made for the reference resolution to the screen.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas final : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920.0f, 1080.0f};
  // 0 follows the width, 1 the height; between them the scale is blended logarithmically.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw and take presses in ascending order: a higher order lies on top.
  int sortOrder = 0;
  // A modal canvas (an advert over the game) also takes scripted taps: while one is live, buttons
  // on canvases below it cannot be tapped by name.
  bool modal = false;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  Vec2 screenSize() const;
  // The canvas rect in canvas units: (0, 0) to the screen size over the scale factor.
  UILayout rootLayout() const;
  // Canvas units (y up) to screen pixels (origin top-left), and back for points and offsets.
  struct ScreenMap {
    float scale, height;
    Rect apply(const Rect& c) const {
      return {{c.min.x * scale, height - c.max.y * scale}, {c.max.x * scale, height - c.min.y * scale}};
    }
  };
  ScreenMap screenMap() const { return {scaleFactor(), screenSize().y}; }
  Rect toScreen(const Rect& canvasRect) const { return screenMap().apply(canvasRect); }
  Vec2 toCanvasPoint(Vec2 screenPoint) const;
  Vec2 toCanvasDelta(Vec2 screenDelta) const;

  // Arranges every layout group now, so rects read at once see their final places.
  static void forceUpdateCanvases();

  // The outermost canvas above (or on) an object; null when it lies in no canvas.
  static Canvas* rootOf(const GameObject& object);
  // Every canvas that is active and enabled, in no particular order.
  static std::vector<Canvas*> live();

 protected:
  // Live canvases keep themselves on a list, so finding them does not walk the whole scene.
  void onLiveChanged(bool live) override;
};

}  // namespace engine

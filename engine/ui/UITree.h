#pragma once
// Walks every active canvas in drawing order: canvases by sort order, then each canvas's objects
// depth-first in sibling order, so later nodes draw and take presses on top of earlier ones.
#include <functional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class GameObject;

struct UINode {
  GameObject& object;
  const Canvas& canvas;
  UILayout layout;
  Rect screenRect;
  float pixelsPerUnit;
  CanvasGroup::Effect group;
};

namespace UITree {
// The active root canvases of the current engine, lowest sort order first.
std::vector<Canvas*> canvases();
// Layout groups arrange their children before the children are visited.
void forEachNode(const std::function<void(const UINode&)>& fn);
}  // namespace UITree

}  // namespace engine

#pragma once
// The tintable components (images, texts, materials) an animation drives, held as handles because a
// child may be destroyed while the animation runs.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class TintTargets {
 public:
  // Replaces the set with the tintables on `root` and, when asked, on all its descendants.
  void collect(const GameObject& root, bool includeChildren);
  bool empty() const { return items_.empty(); }
  int count() const { return static_cast<int>(items_.size()); }

  // Colour of the first target still alive (white when none).
  Vec4 color() const;
  void setColor(Vec4 rgba) const;
  // Alpha only: each target keeps its own red, green and blue.
  void setAlpha(float alpha) const;

 private:
  void add(const GameObject& o, bool includeChildren);
  std::vector<Ref<Component>> items_;
};

}  // namespace engine

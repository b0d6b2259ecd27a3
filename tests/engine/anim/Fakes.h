#pragma once
// Stand-ins for widgets: a tintable and a rect with an anchored position.
#include "engine/core/Behaviour.h"
#include "engine/core/Tintable.h"

namespace anim_test {

class FakeTint : public engine::Behaviour, public engine::Tintable {
 public:
  explicit FakeTint(engine::Vec4 c = engine::Vec4(1.0f)) : color(c) {}
  engine::Vec4 color;
  engine::Vec4 tint() const override { return color; }
  void setTint(engine::Vec4 rgba) override { color = rgba; }
};

struct FakeRect : engine::Component {
  engine::Vec2 anchoredPosition{0.0f};
};

}  // namespace anim_test

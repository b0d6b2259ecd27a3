/*
 * Builds animation clips in code and registers them as states on a panel's animator. Each clip
 * stores the panel's resting position as absolute coordinates, read from its rect when the state
 * is added. The rect must therefore be placed before these functions run; moving it later leaves
 * the clips going to the old spot.
 */
#include "content/build/PanelAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace content::ui {
namespace {

// Slides the rect's anchored position from `home + from` to `home` (or back) and fades its group.
AnimationClip slideClip(const std::string& name, Vec2 home, Vec2 offset, float seconds, bool in) {
  AnimationClip clip;
  clip.name = name;
  const Vec3 away(home.x + offset.x, home.y + offset.y, 0.0f), at(home.x, home.y, 0.0f);
  VectorTrack move;
  move.curve = in ? Curve<Vec3>({{0.0f, away}, {seconds, at}}, Ease::OutCubic)
                  : Curve<Vec3>({{0.0f, at}, {seconds, away}}, Ease::InQuad);
  move.setter = anchoredPositionOf<UIRect>();
  clip.vectors.push_back(std::move(move));
  FloatTrack fade;
  fade.curve = in ? Curve<float>({{0.0f, 0.0f}, {seconds, 1.0f}}) : Curve<float>({{0.0f, 1.0f}, {seconds, 0.0f}});
  // The group is looked up on each call, so an object without one slides but does not fade.
  fade.setter = [](GameObject& o, float a) {
    if (auto* g = o.getComponent<CanvasGroup>()) g->alpha = a;
  };
  clip.floats.push_back(std::move(fade));
  return clip;
}

}  // namespace

void addPanelStates(Animator& animator, const std::string& inState, const std::string& outState, Slide slide) {
  const auto* rect = animator.gameObject().getComponent<UIRect>();
  // An object without a rect takes the origin as its resting position.
  const Vec2 home = rect ? rect->anchoredPosition : Vec2(0.0f);
  animator.addState(slideClip(inState, home, slide.from, slide.inSeconds, true));
  animator.addState(slideClip(outState, home, slide.from, slide.outSeconds, false));
}

Animator& panelAnimator(GameObject& panel, const std::string& inState, const std::string& outState, Slide slide) {
  if (!panel.getComponent<CanvasGroup>()) panel.addComponent<CanvasGroup>();
  auto* animator = panel.addComponent<Animator>();
  // Unscaled time keeps the panel moving while the game's time scale is zero.
  animator->useUnscaledTime = true;
  // A panel switched on without a transition (the store from the coin button) still comes in.
  animator->defaultState = inState;
  addPanelStates(*animator, inState, outState, slide);
  return *animator;
}

void addShakeState(Animator& animator, const std::string& state, float amplitude) {
  const auto* rect = animator.gameObject().getComponent<UIRect>();
  const Vec2 home = rect ? rect->anchoredPosition : Vec2(0.0f);
  AnimationClip clip;
  clip.name = state;
  VectorTrack shake;
  const float a = amplitude;
  for (int i = 0; i <= 6; ++i) {
    // Keys 0 and 6 sit exactly at home, so the shake leaves no offset behind. Between them the
    // side alternates and the swing shrinks: with an amplitude of 24, key 1 is 24 * 6/7, about
    // 20.6, and key 2 is -24 * 5/7, about -17.1.
    const float side = i == 0 || i == 6 ? 0.0f : (i % 2 ? a : -a) * (1.0f - i / 7.0f);
    shake.curve.add(0.06f * static_cast<float>(i), Vec3(home.x + side, home.y, 0.0f));
  }
  shake.setter = anchoredPositionOf<UIRect>();
  clip.vectors.push_back(std::move(shake));
  animator.addState(std::move(clip));
}

}  // namespace content::ui

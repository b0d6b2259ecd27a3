/*
 * Puts a full-screen cover up while the local advertising service shows an advert, and paints the
 * poster for it in code. beginFrame updates the service, then sync compares the advert showing
 * with coverId_ and tears down or builds the cover to match; the service's change listener runs
 * the same sync. refresh keeps the close button and countdown in step with the service. Game input
 * is blocked while a cover stands, and when another type of service is installed, service() gives
 * null and the cover comes down.
 */
#include "engine/services/AdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/input/InputSystem.h"
#include "engine/render/Texture.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// A rect placed at `anchor` of its parent (0..1, y up), moved by `position`, of `size` canvas units.
GameObject& rectAt(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = createObject(name, &parent.transform());
  o.layer = 5;
  auto* r = o.addComponent<UIRect>();
  // A width of zero or less means fill the parent; anchor and position are then ignored, so the
  // backdrop can pass {} for all three.
  if (size.x <= 0.0f) r->stretch();
  else r->place(anchor, position, size);
  return o;
}

Text& textAt(const std::string& name, GameObject& parent, const std::string& text, int size, Vec2 anchor,
             Vec2 position, Vec2 box, Vec4 color, TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = rectAt(name, parent, anchor, position, box).addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  // Labels take no presses, so the X drawn over the close button leaves them to the button.
  t->raycastTarget = false;
  return *t;
}

const char* headline(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "DUNE DASH 2  -  OUT NOW";
    case AdKind::Rewarded: return "MUD KINGS RALLY  -  RACE FREE TODAY";
    case AdKind::AppOpen: return "CANYON CRAWLERS  -  WELCOME BACK";
  }
  return "";
}

}  // namespace

AdvertOverlay::AdvertOverlay() = default;

// listening_ is only compared by address until it matches the installed service, as it may point
// to one that is gone. The listener captures this, so it must not outlive the overlay.
AdvertOverlay::~AdvertOverlay() {
  // Only the service we listen to, and only while it is still the installed one.
  if (listening_ && &Services::advertising() == static_cast<AdvertisingService*>(listening_))
    listening_->setChangeListener({});
  // The input module goes with the same engine, so nothing of it is touched here.
}

LocalAdvertisingService* AdvertOverlay::service() const {
  return dynamic_cast<LocalAdvertisingService*>(&Services::advertising());
}

void AdvertOverlay::beginFrame() {
  LocalAdvertisingService* ads = service();
  // Checked each frame to notice a replaced service. The listener is set before update(), so
  // changes made there can already reach sync.
  if (ads != listening_) {
    listening_ = ads;
    if (ads) ads->setChangeListener([this] { sync(); });
  }
  if (ads) ads->update();
  sync();
  refresh();
}

void AdvertOverlay::sync() {
  if (!Engine::hasCurrent()) return;
  const LocalAdvertisingService* ads = service();
  const auto& showing = ads ? ads->showing() : std::nullopt;
  // When advert 4 follows advert 3 directly, this removes the old cover and empties cover_, so the
  // next test builds the new one in the same call.
  if (cover_ && (!showing || showing->id != coverId_)) tearDown();
  if (showing && !cover_) {
    build(showing->kind);
    coverId_ = showing->id;
  }
  blockGameInput(static_cast<bool>(cover_));
  refresh();
}

void AdvertOverlay::blockGameInput(bool on) {
  if (!Engine::hasCurrent()) return;
  // Repeated at each sync, so an input system that becomes current after the cover was built is
  // blocked too.
  if (InputSystem* input = InputSystem::current()) input->setGameInputBlocked(on);
}

std::shared_ptr<Texture> AdvertOverlay::picture(AdKind kind) {
  // Painted at the first use of a kind and then kept, as filling the picture pixel by pixel is
  // costly. The enum value is the index, so a new AdKind needs its own slot in pictures_.
  auto& slot = pictures_[static_cast<std::size_t>(kind)];
  if (!slot) slot = makeAdvertPicture(kind);
  return slot;
}

void AdvertOverlay::build(AdKind kind) {
  GameObject& root = createObject("AdvertCover");
  keepAcrossLoads(&root);  // a scene load under the advert leaves it up
  root.layer = 5;
  auto* canvas = root.addComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->modal = true;
  root.addComponent<UIRect>()->stretch();
  // The backdrop takes every press, so nothing below gets one.
  auto* back = rectAt("AdBackdrop", root, {}, {}, {}).addComponent<Image>();
  back->color = {0.02f, 0.02f, 0.04f, 0.72f};
  back->raycastTarget = true;

  auto* pic = rectAt("AdPicture", root, {0.5f, 0.5f}, {0, -10}, {1440, 810}).addComponent<Image>();
  pic->sprite = Sprite::create(picture(kind));
  pic->raycastTarget = false;
  textAt("AdHeadline", root, headline(kind), 64, {0.5f, 0.0f}, {0, 190}, {1400, 100}, {1, 1, 1, 1});
  textAt("AdLabel", root, "Advertisement", 34, {0.0f, 1.0f}, {30, -20}, {420, 56}, {0.8f, 0.8f, 0.8f, 1},
         TextAnchor::MiddleLeft);
  countdown_ = Ref<Text>(textAt("AdCountdown", root, "", 38, {1.0f, 1.0f}, {-170, -20}, {560, 70},
                                {1.0f, 0.85f, 0.3f, 1}, TextAnchor::MiddleRight));

  GameObject& close = rectAt("AdCloseBtn", root, {1.0f, 1.0f}, {-30, -20}, {110, 110});
  auto* closeImage = close.addComponent<Image>();
  closeImage->color = {0.15f, 0.15f, 0.18f, 0.95f};
  auto* button = close.addComponent<Button>();
  button->targetGraphic = Ref<Graphic>(closeImage);
  // Only asks the service to close; sync removes the cover once the service no longer shows this
  // advert.
  button->onClick.addListener([this] {
    if (LocalAdvertisingService* ads = service()) ads->close();
  });
  textAt("AdCloseBtnText", close, "X", 60, {0.5f, 0.5f}, {0, 0}, {110, 110}, {1, 1, 1, 1});
  closeButton_ = Ref<GameObject>(close);
  cover_ = Ref<GameObject>(root);
  // Sets the close button's visibility at once, so it does not appear before the advert can be
  // closed.
  refresh();
}

void AdvertOverlay::tearDown() {
  if (GameObject* c = cover_.get()) {
    c->setActive(false);  // gone from view and input now; destroyed at the end of the frame
    destroy(c);
  }
  cover_.reset();
  closeButton_.reset();
  countdown_.reset();
  coverId_ = 0;
}

void AdvertOverlay::refresh() {
  const LocalAdvertisingService* ads = service();
  if (!cover_ || !ads || !ads->isShowing()) return;
  const bool closable = ads->canClose();
  if (closeButton_ && closeButton_->activeSelf() != closable) closeButton_->setActive(closable);
  if (!countdown_) return;
  std::string line;
  // Rounded up, so 4.2 seconds left reads 5 and the count does not reach 0 while time remains.
  if (!closable) line = fmt::format("Close in {}", static_cast<int>(std::ceil(ads->secondsUntilClosable())));
  else if (ads->showingKind() == AdKind::Rewarded)
    line = ads->secondsUntilEnd() > 0.0 ? fmt::format("Ends in {}", static_cast<int>(std::ceil(ads->secondsUntilEnd())))
                                        : "Reward earned";
  if (countdown_->text != line) countdown_->text = line;
}

// ---- the picture --------------------------------------------------------------------------------

namespace {
struct Palette {
  Vec3 skyTop, skyLow, sun, farDune, nearDune, body, cab;
};

Palette paletteOf(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded:
      return {{0.10f, 0.14f, 0.35f}, {0.95f, 0.55f, 0.30f}, {1.0f, 0.86f, 0.45f}, {0.55f, 0.35f, 0.22f},
              {0.38f, 0.24f, 0.14f}, {0.10f, 0.65f, 0.25f}, {0.95f, 0.95f, 0.90f}};
    case AdKind::AppOpen:
      return {{0.20f, 0.08f, 0.30f}, {0.98f, 0.45f, 0.40f}, {1.0f, 0.75f, 0.55f}, {0.62f, 0.30f, 0.25f},
              {0.45f, 0.20f, 0.18f}, {0.15f, 0.45f, 0.85f}, {0.95f, 0.90f, 0.85f}};
    case AdKind::Interstitial: break;
  }
  return {{0.12f, 0.35f, 0.70f}, {0.75f, 0.85f, 0.95f}, {1.0f, 0.95f, 0.70f}, {0.90f, 0.72f, 0.45f},
          {0.80f, 0.58f, 0.32f}, {0.85f, 0.20f, 0.12f}, {0.98f, 0.80f, 0.20f}};
}

// Eases from 0 at edge0 to 1 at edge1, level at both ends: a quarter of the way gives 0.15625. The
// edges must differ, as their gap is the divisor.
float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Colour of one point of the poster, in 0..1 coordinates with y up.
Vec3 posterAt(const Palette& p, float u, float v, float aspect) {
  // Layers are painted back to front, each over the last: sky, sun, dunes, truck, frame. Drawing
  // the near dune after the truck would cover part of the wheels.
  Vec3 c = glm::mix(p.skyLow, p.skyTop, smooth(0.35f, 1.0f, v));
  const Vec2 sunAt{0.76f, 0.74f};
  // Scaling by aspect measures both axes in picture heights, which keeps the sun round on a wide
  // poster.
  const float sunDist = glm::length(Vec2((u - sunAt.x) * aspect, v - sunAt.y));
  c = glm::mix(c, p.sun, 0.35f * (1.0f - smooth(0.0f, 0.35f, sunDist)));
  // The disc's edge is softened over 0.01: at distance 0.09 the colour is half sun, half sky.
  c = glm::mix(c, p.sun, 1.0f - smooth(0.085f, 0.095f, sunDist));
  const float far = 0.42f + 0.05f * std::sin(u * 7.0f + 1.0f) + 0.03f * std::sin(u * 17.0f);
  if (v < far) c = glm::mix(p.farDune, p.farDune * 0.8f, smooth(far - 0.2f, far, v));
  // The waves take away at most 0.075, so the crest stays at 0.185 or higher and v / near cannot
  // divide by zero.
  const float near = 0.26f + 0.06f * std::sin(u * 4.0f + 2.5f) + 0.015f * std::sin(u * 29.0f);
  if (v < near) c = glm::mix(p.nearDune * 0.75f, p.nearDune, v / near);

  // A monster truck on the near dune: body, cab, window and two big wheels.
  const float x = (u - 0.36f) * aspect, y = v - 0.30f;
  // x and y are in picture heights from u = 0.36, v = 0.30. The wheels, centred at y = 0.02 with
  // radius 0.11, reach down to v = 0.21.
  auto box = [&](float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  if (box(-0.30f, 0.07f, 0.30f, 0.17f)) c = p.body;
  if (box(-0.30f, 0.07f, 0.30f, 0.085f)) c = p.body * 0.7f;
  if (box(-0.06f, 0.17f, 0.18f, 0.27f)) c = p.cab;
  if (box(0.00f, 0.19f, 0.14f, 0.25f)) c = glm::mix(p.skyTop, Vec3(0.9f), 0.4f);
  for (float wx : {-0.20f, 0.20f}) {
    const float d = glm::length(Vec2(x - wx, y - 0.02f));
    if (d < 0.11f) c = Vec3(0.08f);
    // Adding 10 makes the angle positive, so fmod gives 0 to 0.6; the lower half of each step is
    // lightened, leaving wedges around the wheel.
    if (d < 0.075f && std::fmod(std::atan2(y - 0.02f, x - wx) + 10.0f, 0.6f) < 0.3f) c = Vec3(0.14f);
    if (d < 0.035f) c = Vec3(0.75f);
  }
  // A light frame, so the picture reads as a poster on the dark cover.
  if (u < 0.012f || u > 0.988f || v < 0.02f || v > 0.98f) c = Vec3(0.95f, 0.95f, 0.92f);
  return c;
}
}  // namespace

std::shared_ptr<Texture> makeAdvertPicture(AdKind kind, int width, int height) {
  width = std::max(width, 2);
  height = std::max(height, 2);
  const Palette p = paletteOf(kind);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Samples pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875. Row 0 is the
      // poster's bottom, as v grows upwards.
      const Vec3 c = posterAt(p, (static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(height), aspect);
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      // Clamping first keeps the value within a byte: 0.5 rounds to 128, and anything above 1
      // gives 255.
      for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      px[i + 3] = 255;
    }
  }
  auto tex = std::make_shared<Texture>(width, height, TextureFormat::RGBA8);
  tex->setRawPixels(px);
  tex->wrap = WrapMode::Clamp;
  return tex;
}

}  // namespace engine

#pragma once
// Draws the local advertising service's advert: a full-screen cover above every canvas with a
// picture, the word "Advertisement", a countdown and the close control "AdCloseBtn". While the
// cover is up the game underneath gets no input: it takes every press and tap, and the game's
// key, axis and touch queries answer nothing. It also runs the service's update() at the start
// of each frame, so completions come on the main thread, the frame after the close.
#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/services/AdvertisingService.h"

namespace engine {

class LocalAdvertisingService;
class Text;
class Texture;

class AdvertOverlay final : public Module {
 public:
  // Above every canvas of the game.
  static constexpr int kSortOrder = 32000;

  AdvertOverlay();
  ~AdvertOverlay() override;
  AdvertOverlay(const AdvertOverlay&) = delete;
  AdvertOverlay& operator=(const AdvertOverlay&) = delete;

  void beginFrame() override;

  // The cover's root while an advert is up; null otherwise.
  GameObject* cover() const { return cover_.get(); }
  // Puts the cover up or takes it down to match the service now.
  void sync();

  // The picture of a kind, drawn in code on first use.
  std::shared_ptr<Texture> picture(AdKind kind);

 private:
  LocalAdvertisingService* service() const;
  void build(AdKind kind);
  void tearDown();
  void refresh();
  void blockGameInput(bool on);

  LocalAdvertisingService* listening_ = nullptr;
  Ref<GameObject> cover_;
  std::uint64_t coverId_ = 0;
  Ref<GameObject> closeButton_;
  Ref<Text> countdown_;
  std::array<std::shared_ptr<Texture>, 3> pictures_;
};

// Our own advert picture of a kind: a desert poster with a truck, in colours of that kind.
std::shared_ptr<Texture> makeAdvertPicture(AdKind kind, int width = 960, int height = 540);

}  // namespace engine

#pragma once
// The store's in-app review flow: request a ticket, then launch the prompt with it. Whether a prompt
// appears is the store's business; the game only learns that each step finished.
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

struct ReviewTicket {
  std::uint64_t id = 0;
};

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  // done runs once, on the main thread: a ticket, or nullopt when the store declined.
  virtual void requestReview(std::function<void(std::optional<ReviewTicket>)> done) = 0;
  virtual void launchReview(const ReviewTicket& ticket, std::function<void()> done) = 0;
};

// Logs each step and answers at once; a launch opens the game's store page (Services::storePage) in
// the browser when one is set, as the store would show its prompt.
class LocalStoreReview final : public StoreReview {
 public:
  void requestReview(std::function<void(std::optional<ReviewTicket>)> done) override;
  void launchReview(const ReviewTicket& ticket, std::function<void()> done) override;
  int launches() const { return launches_; }

 private:
  std::uint64_t lastTicket_ = 0;
  int launches_ = 0;
};

}  // namespace engine

/*
 * Answers review requests in-process with rising ticket numbers and accepts a launch only for a
 * number already given out.
 */
#include "engine/services/StoreReview.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Callback.h"
#include "engine/services/Services.h"

namespace engine {

void LocalStoreReview::requestReview(std::function<void(std::optional<ReviewTicket>)> done) {
  const ReviewTicket ticket{++lastTicket_};
  Log::info(fmt::format("Store review: request (ticket {})", ticket.id));
  invokeGuarded("Store review", done, std::optional<ReviewTicket>(ticket));
}

void LocalStoreReview::launchReview(const ReviewTicket& ticket, std::function<void()> done) {
  // Numbers start at 1, so 0 marks a default-made ticket. After two requests 1 and 2 pass, even
  // repeatedly, and 3 is refused.
  if (ticket.id == 0 || ticket.id > lastTicket_) {
    Log::warning(fmt::format("Store review: launch with unknown ticket {} ignored", ticket.id));
  } else {
    ++launches_;
    Log::info(fmt::format("Store review: launch (ticket {})", ticket.id));
    if (const std::string& page = Services::storePage(); !page.empty()) Services::browser().open(page);
  }
  // Runs for a refused ticket too, so the caller's flow goes on.
  invokeGuarded("Store review", done);
}

}  // namespace engine

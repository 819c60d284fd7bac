#include "engine/platform/store_service.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/platform/frame_timers.hpp"

namespace engine {

std::string_view PurchaseOutcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Purchased: return "purchased";
        case PurchaseOutcome::Failed: return "failed";
        case PurchaseOutcome::Cancelled: return "cancelled";
    }
    return "";
}

StoreService& StoreService::Instance() {
    static StoreService service;
    return service;
}

void StoreService::SetScript(StoreScript script) {
    script_ = std::move(script);
    next_ = 0;
}

void StoreService::Reset() {
    script_ = {};
    next_ = 0;
    inFlight_ = false;
    ++serial_;
    log_.clear();
}

bool StoreService::Purchase(std::string_view productId, std::function<void(PurchaseOutcome)> done) {
    if (IsPurchasing()) return false;
    const PurchaseOutcome outcome = next_ < script_.outcomes.size() ? script_.outcomes[next_] : script_.then;
    const unsigned serial = ++serial_;
    const std::size_t entry = log_.size();
    const bool started = FrameTimers::After(script_.latencySeconds, [this, serial, entry, outcome, done = std::move(done)] {
        // A reset since the request (a new run in the same process) drops the late answer.
        if (serial != serial_) return;
        inFlight_ = false;
        log_[entry].outcome = std::string(PurchaseOutcomeName(outcome));
        Log::Info("Store: " + log_[entry].productId + " " + log_[entry].outcome);
        if (done) done(outcome);
    });
    if (!started) return false;
    ++next_;
    inFlight_ = true;
    binding_ = EngineBinding::Current();
    log_.push_back({std::string(productId), {}});
    return true;
}

}  // namespace engine

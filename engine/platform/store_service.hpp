#pragma once
// Stand-in for a phone's in-app store: one purchase at a time, whose outcome (bought, failed,
// cancelled by the player) reaches the callback on the main thread during a later frame, never
// inside the call. By default every purchase succeeds after a short latency; tests script each
// outcome in turn. Every request and outcome is kept in a readable log.
//
//     engine::StoreService::Instance().Purchase("vip_pass", [](engine::PurchaseOutcome o) { ... });
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/frame_timers.hpp"

namespace engine {

enum class PurchaseOutcome { Purchased, Failed, Cancelled };
std::string_view PurchaseOutcomeName(PurchaseOutcome outcome);

struct StoreScript {
    // The outcome of each purchase in turn; purchases beyond the list take `then`.
    std::vector<PurchaseOutcome> outcomes;
    PurchaseOutcome then = PurchaseOutcome::Purchased;
    double latencySeconds = 0.6;
};

struct StoreLogEntry {
    std::string productId;
    // Empty while the purchase is in flight.
    std::string outcome;
};

class StoreService {
public:
    static StoreService& Instance();

    void SetScript(StoreScript script);
    // Back to the default script, no purchase in flight, an empty log.
    void Reset();

    // False, and the callback dropped, while another purchase is in flight or no engine runs.
    bool Purchase(std::string_view productId, std::function<void(PurchaseOutcome)> done);
    bool IsPurchasing() const { return inFlight_ && binding_.Alive(); }
    const std::vector<StoreLogEntry>& Log() const { return log_; }

private:
    StoreScript script_;
    std::size_t next_ = 0;
    bool inFlight_ = false;
    // The engine of the purchase in flight: when it is gone, so is the answer.
    EngineBinding binding_;
    unsigned serial_ = 0;
    std::vector<StoreLogEntry> log_;
};

}  // namespace engine

#pragma once
// What one win has already done to the player record, so that every road to it (the plain
// claim, the multiplied claim through an ad, a save on pause, the quit) pays the win's coins
// once and raises the level once. The claim takes its amount before anything is credited, and
// a claim that has begun refuses every later one (a double tap, a plain claim while the ad is
// on, a grant that arrives after another claim).
namespace glasspin {

class WinClaimGuard {
public:
    enum class Stage {
        Offered,    // both claims open
        AdPending,  // the multiplied claim waits for its ad
        Claiming,   // a claim has fixed its amount; coins on their way
        Done,       // the next level has been asked for
    };

    Stage GetStage() const { return stage; }
    bool HasClaimStarted() const { return stage == Stage::Claiming || stage == Stage::Done; }

    // The multiplied claim asks for its ad: only while nothing else is under way.
    bool TryBeginAd();
    // The ad ended without a reward: the claims are open again.
    void EndAd();
    // A claim fixes its amount; refused once a claim has begun. A grant is taken from
    // Offered as well as AdPending: an ad whose close came before its reward still pays.
    bool TryBeginClaim(int amount);
    // The amount the claim fixed, else `fallback` (what a win is worth before any claim).
    int AmountOr(int fallback) const { return HasClaimStarted() ? fixedAmount : fallback; }

    // Marks `amount` as paid and returns what is still to be credited for it (0 when a save
    // occasion has credited it already). Call in the same frame as the credit.
    int TakeCoinsOwed(int amount);
    int CreditedCoins() const { return credited; }
    // True once: the caller raises the level index now.
    bool TakeLevelRaise();
    bool IsLevelRaised() const { return levelRaised; }
    // The claim's end: the next level is asked for at most once.
    bool TryFinish();

private:
    Stage stage = Stage::Offered;
    int fixedAmount = 0;
    int credited = 0;
    bool levelRaised = false;
};

}  // namespace glasspin

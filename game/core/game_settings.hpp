#pragma once
// The authored settings record. GameManager owns it; the ads and app-open ad managers read it.
namespace glasspin {

struct GameSettings {
    // Off: no interstitial, banner or app-open ad is shown, and a rewarded-ad request grants
    // its reward at once without an ad.
    bool IsEnableAds = true;
};

}  // namespace glasspin

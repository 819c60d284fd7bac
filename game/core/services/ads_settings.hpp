#pragma once
// The ad settings of this build: the mediation SDK key, the ad units and the names the revenue
// reports carry. They are settings, not logic: a build for another account changes them here (or
// hands the managers another record before they start), and nothing ever writes the key to a log.
#include <string>

namespace glasspin {

struct AdsSettings {
    // Mediation SDK key: 86 characters of letters, digits, "-" and "_".
    std::string key = "IpOBTL-hI5iIg-NrdMFPE_PoJsbfsrFxJpdaenNIBPR1Y-E3Tw-40cX83sjVeqrCEWsgMr4sD8sHgC39A9ENg9";
    // Ad units of the mediation SDK: 16 lower-case hexadecimal digits each.
    std::string interstitialAdUnitId = "478aa38c617f9aa3";
    std::string rewardedAdUnitId = "38ae8e3196cdff6d";
    std::string bannerAdUnitId = "7efebebaa8fe790c";
    // No MREC unit is set up; the MREC view is never made in normal play.
    std::string mrecAdUnitId;
    // The app-open SDK's ad unit.
    std::string appOpenAdUnitId = "94ec7bd0059c0b42";
    // The ad platform named in impression reports ("ad_platform") and attribution revenue records.
    std::string adPlatform = "SimMediation";
    // The attribution service's code for that mediation platform.
    std::string attributionMediationCode = "sim_mediation";
};

}  // namespace glasspin

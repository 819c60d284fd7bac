#pragma once
// Whether the device could reach the internet at all, judged from its network interfaces. This is
// cheap and needs no traffic, but it cannot tell a captive portal from the real thing.
#include <optional>

struct ifaddrs;

namespace engine {

class Reachability {
public:
    // The override when one is set, otherwise the interface check.
    static bool IsInternetAvailable();

    // Forces the answer (tests, offline play); nullopt goes back to the real check.
    static void SetOverride(std::optional<bool> available);
    static std::optional<bool> Override();

    // True when some interface other than loopback is up and running and carries an IPv4 or
    // IPv6 address that is not link-local. `interfaces` is a getifaddrs list.
    static bool HasUsableInterface(const ifaddrs* interfaces);
};

}  // namespace engine

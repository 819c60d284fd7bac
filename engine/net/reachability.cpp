/*
 * Guesses whether the internet is reachable by walking the system's interface list, without
 * sending anything. An override, shared by all threads under a mutex, takes precedence over the
 * check.
 */
#include "engine/net/reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::mutex gOverrideMutex;
std::optional<bool> gOverride;

// A self-assigned address (169.254/16, fe80::/10) appears without any router, so it says nothing
// about the internet.
bool IsLinkLocal(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // s_addr is in network byte order, so its first byte in memory is the first number of the
        // address on any machine.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v4->sin_addr.s_addr);
        return bytes[0] == 169 && bytes[1] == 254;
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    // Compares the top ten bits: the mask accepts second bytes 0x80 to 0xbf.
    return v6->sin6_addr.s6_addr[0] == 0xfe && (v6->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

}  // namespace

bool Reachability::HasUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // The list has an entry per address, and ifa_addr may be null.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (i->ifa_flags & IFF_LOOPBACK) continue;
        if (i->ifa_name && std::string_view(i->ifa_name) == "lo") continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        if (IsLinkLocal(i->ifa_addr)) continue;
        return true;
    }
    return false;
}

bool Reachability::IsInternetAvailable() {
    // Tests whether an override exists, not its value, so a forced false is returned too.
    if (auto forced = Override()) return *forced;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        Log::Warning(std::string("Network interfaces not readable: ") + std::strerror(errno));
        return false;
    }
    const bool usable = HasUsableInterface(interfaces);
    // getifaddrs allocated the list, so it is released after its last use.
    freeifaddrs(interfaces);
    return usable;
}

void Reachability::SetOverride(std::optional<bool> available) {
    std::lock_guard lock(gOverrideMutex);
    gOverride = available;
}

std::optional<bool> Reachability::Override() {
    std::lock_guard lock(gOverrideMutex);
    return gOverride;
}

}  // namespace engine

/*
 * Checks how Reachability judges a list of network interfaces and how a forced answer takes over
 * from the real check. FakeInterfaces links hand-made ifaddrs entries into a list, which the table
 * cases and the loopback test pass straight to HasUsableInterface. The override test instead goes
 * through IsInternetAvailable. A forced answer stays set between calls, so that test ends by
 * clearing it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/net/reachability.hpp"

using namespace engine;

namespace {

// Builds getifaddrs-style lists in memory, so every kind of interface can be checked offline.
class FakeInterfaces {
public:
    // A null address leaves ifa_addr null, as getifaddrs does for an interface without one. The
    // name is kept as a pointer, so the caller's string must outlive the list.
    FakeInterfaces& Add(const char* name, unsigned flags, const char* address) {
        ifaddrs& entry = entries_.emplace_back();
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        if (address) {
            sockaddr_storage& storage = addresses_.emplace_back();
            // inet_pton returns 0 for text in the wrong family, so "fe80::1" fails here and is
            // parsed as IPv6 below.
            if (inet_pton(AF_INET, address, &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr) == 1) {
                storage.ss_family = AF_INET;
            } else {
                EXPECT_EQ(inet_pton(AF_INET6, address, &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr), 1);
                storage.ss_family = AF_INET6;
            }
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
        return *this;
    }

    // Links are made here and not in Add, so a list can grow after a call and be linked again by
    // the next one. The last entry keeps its null ifa_next.
    const ifaddrs* List() {
        for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
        return entries_.empty() ? nullptr : &entries_.front();
    }

private:
    std::deque<ifaddrs> entries_;  // stable addresses while growing
    std::deque<sockaddr_storage> addresses_;
};

// Both flags matter: the table's "up without carrier" case has IFF_UP alone and must be refused.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

struct InterfaceCase {
    const char* label;
    std::vector<std::pair<unsigned, const char*>> interfaces;  // flags and address, named eth0, eth1...
    bool expected;
};

class ReachabilityTable : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(ReachabilityTable, JudgesInterfaces) {
    const InterfaceCase& c = GetParam();
    FakeInterfaces fake;
    std::vector<std::string> names;
    // All names exist before the first c_str() is taken, because a growing vector moves its
    // strings and could leave earlier pointers dangling.
    for (std::size_t i = 0; i < c.interfaces.size(); ++i) names.push_back("eth" + std::to_string(i));
    for (std::size_t i = 0; i < c.interfaces.size(); ++i)
        fake.Add(names[i].c_str(), c.interfaces[i].first, c.interfaces[i].second);
    EXPECT_EQ(Reachability::HasUsableInterface(fake.List()), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReachabilityTable,
    ::testing::Values(InterfaceCase{"none", {}, false},
                      InterfaceCase{"ipv4 up", {{kUp, "192.168.1.20"}}, true},
                      InterfaceCase{"ipv6 up", {{kUp, "2001:db8::7"}}, true},
                      InterfaceCase{"down", {{0, "192.168.1.20"}}, false},
                      InterfaceCase{"up without carrier", {{IFF_UP, "192.168.1.20"}}, false},
                      InterfaceCase{"no address", {{kUp, nullptr}}, false},
                      InterfaceCase{"loopback flag", {{kUp | IFF_LOOPBACK, "10.0.0.1"}}, false},
                      InterfaceCase{"link-local only", {{kUp, "169.254.3.4"}, {kUp, "fe80::1"}}, false},
                      InterfaceCase{"one good among bad", {{0, "10.0.0.2"}, {kUp, "fe80::1"}, {kUp, "10.0.0.3"}}, true}));

TEST(Reachability, LoopbackByNameDoesNotCount) {
    FakeInterfaces fake;
    fake.Add("lo", kUp, "127.0.0.1").Add("lo", kUp, "::1");
    EXPECT_FALSE(Reachability::HasUsableInterface(fake.List()));
    // One good interface behind two loopback entries is enough to turn the answer.
    fake.Add("wlan0", kUp, "10.1.2.3");
    EXPECT_TRUE(Reachability::HasUsableInterface(fake.List()));
}

TEST(Reachability, OverrideDecidesUntilCleared) {
    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsInternetAvailable());
    Reachability::SetOverride(true);
    EXPECT_TRUE(Reachability::IsInternetAvailable());
    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::Override(), std::nullopt);
    // The machine may well be offline: the real check only has to answer.
    (void)Reachability::IsInternetAvailable();
}

}  // namespace

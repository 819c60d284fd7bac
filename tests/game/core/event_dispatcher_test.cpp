/*
 * Exercises the dispatcher's contract: which listeners are equal, in what order they run, and what
 * happens when the list changes while a dispatch is running. The listeners live in static state
 * shared by the whole process, so the fixture empties it around each test. Recorder listeners
 * append their tag to the fixture's calls, and Dispatch returns the tags from one event, so a test
 * can compare exact call order. A listener is removed by building an equal one, not by keeping a
 * handle to the first.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/core/event_dispatcher.hpp"

namespace {

using glasspin::EventDispatcher;
using glasspin::EventId;
using Listener = EventDispatcher::Listener;

constexpr EventId kSpin = EventId::ClosePopupSpin;
// Has to differ from kSpin, or IdsAreIndependent would find both listeners under one id.
constexpr auto kOther = static_cast<EventId>(4);

struct DispatcherFixture : ::testing::Test {
    std::vector<std::string> calls;

    void SetUp() override { EventDispatcher::ClearAllListeners(); }
    // Recorded listeners capture the fixture's address, so they must be gone before the fixture is
    // destroyed; a later dispatch would otherwise call into a dead object.
    void TearDown() override { EventDispatcher::ClearAllListeners(); }

    // A listener bound to this fixture under `key` that records `tag` when called.
    Listener Recorder(const std::string& key, const std::string& tag) {
        // Equality rests on the object and the key. The tag lives inside the callback and takes no
        // part, which is why a Recorder with another tag can unregister this one.
        return Listener(this, key, [this, tag](const std::any&) { calls.push_back(tag); });
    }
    // Clears the record first, so the result holds this dispatch alone and not what earlier ones
    // left behind.
    std::vector<std::string> Dispatch(EventId id = kSpin) {
        calls.clear();
        EventDispatcher::DispatchEvent(id);
        return calls;
    }
};

// OnSpinClosed needs an int payload, as std::any_cast throws on another type. OnOther records -1,
// so a call to the wrong method would show up in seen.
struct Button {
    std::vector<int> seen;
    void OnSpinClosed(const std::any& p) { seen.push_back(std::any_cast<int>(p)); }
    void OnOther(const std::any&) { seen.push_back(-1); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(DispatcherFixture, SameListenerTwiceIsCalledTwiceAndUnregistersOneAtATime) {
    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "r"));
    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "r"));
    EXPECT_EQ(Dispatch(), (Calls{"r", "r"}));
    EventDispatcher::UnregisterListener(kSpin, Recorder("refresh", "ignored"));
    EXPECT_EQ(Dispatch(), (Calls{"r"}));
}

TEST_F(DispatcherFixture, UnregisterRemovesTheLastEqualListener) {
    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "first"));
    EventDispatcher::RegisterListener(kSpin, Recorder("log", "log"));
    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "second"));
    // The search runs from the end: "second" goes, while "first" keeps its place ahead of "log".
    EventDispatcher::UnregisterListener(kSpin, Recorder("refresh", ""));
    EXPECT_EQ(Dispatch(), (Calls{"first", "log"}));
}

TEST_F(DispatcherFixture, UnregisterWithoutMatchOrEntryChangesNothing) {
    // Unregistering from an id without an entry must not create one as a side effect.
    EventDispatcher::UnregisterListener(kOther, Recorder("refresh", ""));
    EXPECT_FALSE(EventDispatcher::HasEntry(kOther));

    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "r"));
    int elsewhere = 0;
    // Same key but a different object, then the same object with a different key: each half of the
    // identity has to match.
    EventDispatcher::UnregisterListener(kSpin, Listener(&elsewhere, "refresh", {}));
    EventDispatcher::UnregisterListener(kSpin, Recorder("other", ""));
    EXPECT_EQ(Dispatch(), (Calls{"r"}));
}

TEST_F(DispatcherFixture, EmptiedEntryStaysUntilTheNextDispatchRemovesIt) {
    EventDispatcher::RegisterListener(kSpin, Recorder("refresh", "r"));
    EventDispatcher::UnregisterListener(kSpin, Recorder("refresh", ""));
    // Having an entry and having listeners are separate facts. Unregistering the last listener
    // leaves an empty entry, and the dispatch below, which calls nobody, is what drops it.
    EXPECT_TRUE(EventDispatcher::HasEntry(kSpin));
    EXPECT_EQ(EventDispatcher::ListenerCount(kSpin), 0u);
    EXPECT_EQ(Dispatch(), Calls{});
    EXPECT_FALSE(EventDispatcher::HasEntry(kSpin));
}

TEST_F(DispatcherFixture, ListenerUnregisteringItselfDoesNotCutTheCurrentDispatch) {
    EventDispatcher::RegisterListener(kSpin, Recorder("a", "a"));
    EventDispatcher::RegisterListener(kSpin, Listener(this, "b", [this](const std::any&) {
                                          calls.push_back("b");
                                          // Removes itself while the dispatch is under way. "c"
                                          // must still run in this round, so the running dispatch
                                          // cannot depend on the live list; the removal shows in
                                          // the next one.
                                          EventDispatcher::UnregisterListener(kSpin, Listener(this, "b", {}));
                                      }));
    EventDispatcher::RegisterListener(kSpin, Recorder("c", "c"));
    EXPECT_EQ(Dispatch(), (Calls{"a", "b", "c"}));
    EXPECT_EQ(Dispatch(), (Calls{"a", "c"}));
}

TEST_F(DispatcherFixture, ListenerAddedDuringADispatchIsCalledFromTheNextOne) {
    EventDispatcher::RegisterListener(kSpin, Listener(this, "adder", [this](const std::any&) {
                                          calls.push_back("adder");
                                          // Adds one more "late" per dispatch, and it first runs a
                                          // round later. That is why the third dispatch has two of
                                          // them.
                                          EventDispatcher::RegisterListener(kSpin, Recorder("late", "late"));
                                      }));
    EXPECT_EQ(Dispatch(), (Calls{"adder"}));
    EXPECT_EQ(Dispatch(), (Calls{"adder", "late"}));
    EXPECT_EQ(Dispatch(), (Calls{"adder", "late", "late"}));
}

TEST_F(DispatcherFixture, ClearingDuringADispatchFinishesItThenDropsEverything) {
    EventDispatcher::RegisterListener(kSpin, Listener(this, "clear", [this](const std::any&) {
                                          calls.push_back("clear");
                                          EventDispatcher::ClearAllListeners();
                                      }));
    EventDispatcher::RegisterListener(kSpin, Recorder("after", "after"));
    // "after" still runs although the listeners were cleared before its turn, and the entry is not
    // put back once the dispatch ends.
    EXPECT_EQ(Dispatch(), (Calls{"clear", "after"}));
    EXPECT_FALSE(EventDispatcher::HasEntry(kSpin));
    EXPECT_EQ(Dispatch(), Calls{});
}

TEST_F(DispatcherFixture, BoundMethodsCompareByObjectAndMethod) {
    Button button, otherButton;
    EventDispatcher::RegisterListener(kSpin, Listener::Bind(&button, &Button::OnSpinClosed));
    EventDispatcher::RegisterListener(kSpin, Listener::Bind(&otherButton, &Button::OnSpinClosed));

    // Right object, wrong method: nothing is removed, so button still receives 7.
    EventDispatcher::UnregisterListener(kSpin, Listener::Bind(&button, &Button::OnOther));
    EventDispatcher::DispatchEvent(kSpin, 7);
    EXPECT_EQ(button.seen, (std::vector<int>{7}));

    // Both halves match now. otherButton uses the same method on another object and stays
    // registered, so it alone receives 8.
    EventDispatcher::UnregisterListener(kSpin, Listener::Bind(&button, &Button::OnSpinClosed));
    EventDispatcher::DispatchEvent(kSpin, 8);
    EXPECT_EQ(button.seen, (std::vector<int>{7}));
    EXPECT_EQ(otherButton.seen, (std::vector<int>{7, 8}));
}

TEST_F(DispatcherFixture, IdsAreIndependent) {
    EventDispatcher::RegisterListener(kSpin, Recorder("spin", "spin"));
    EventDispatcher::RegisterListener(kOther, Recorder("other", "other"));
    EXPECT_EQ(Dispatch(kOther), (Calls{"other"}));
    EXPECT_EQ(Dispatch(kSpin), (Calls{"spin"}));
}

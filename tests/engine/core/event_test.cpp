/*
 * Pins down which handlers run when an event is raised and how long a subscription token keeps its
 * handler attached. Handlers count or log their runs, so a call too many or too few shows up in
 * the comparison that follows. Events, tokens and logs are local to each test, and handlers
 * capture them by reference, so those locals must outlive any raise that reaches them.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Event;
using engine::Subscription;

TEST(CoreEvent, RaiseCallsSubscribersWithArguments) {
    Event<int, const char*> e;
    std::vector<int> got;
    EXPECT_FALSE(e.HasSubscribers());
    Subscription s = e.Subscribe([&](int v, const char*) { got.push_back(v); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(3, "x");
    s.Reset();
    e.Raise(4, "y");
    EXPECT_EQ(got, std::vector<int>{3});
    EXPECT_FALSE(e.HasSubscribers());
    s.Reset();  // a second unsubscribe is a no-op
    e.Unsubscribe(s);
}

TEST(CoreEvent, RaiseGoesToASnapshot) {
    Event<> e;
    std::vector<std::string> log;
    // Declared ahead of the first handler, which captures both tokens by reference; `second` is
    // filled in before the raise.
    Subscription second;
    Subscription added;
    Subscription first = e.Subscribe([&] {
        log.push_back("first");
        second.Reset();                                        // removed during the raise: skipped
        added = e.Subscribe([&] { log.push_back("added"); });  // added: called from the next raise on
    });
    second = e.Subscribe([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // If `first` stayed subscribed, the next raise would log "first" again and overwrite `added`
    // with a new subscription.
    first.Reset();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST(CoreEvent, HandlerMayUnsubscribeItselfAndManyMayBeAddedDuringARaise) {
    Event<> e;
    int calls = 0;
    std::vector<Subscription> extra;
    Subscription self;
    self = e.Subscribe([&] {
        ++calls;
        // The handler drops itself but still uses its captures in the loop below, so its closure
        // has to survive until it returns.
        self.Reset();
        // Growing the list while this handler runs must not move it.
        for (int i = 0; i < 100; ++i) extra.push_back(e.Subscribe([] {}));
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(CoreEvent, SubscriptionIsSafeInEitherOrderOfDestruction) {
    Subscription outlives;
    {
        Event<> shortLived;
        outlives = shortLived.Subscribe([] {});
    }
    EXPECT_FALSE(outlives.active());
    outlives.Reset();  // the event is gone: nothing to do, nothing to crash

    Event<> e;
    int calls = 0;
    {
        Subscription scoped = e.Subscribe([&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    // The raise inside the block counts one; the token's destructor then unsubscribes, so the
    // raise after it adds nothing.
    EXPECT_EQ(calls, 1);
}

TEST(CoreEvent, MovedSubscriptionKeepsOneOwner) {
    Event<> e;
    int calls = 0;
    Subscription a = e.Subscribe([&] { ++calls; });
    Subscription b = std::move(a);
    a.Reset();  // the moved-from token owns nothing
    e.Raise();
    b.Reset();
    e.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(CoreEvent, UnsubscribeTouchesOnlyItsOwnEventsSubscriptionsAndClearEndsEveryToken) {
    Event<> mine, theirs;
    int theirCalls = 0;
    Subscription onTheirs = theirs.Subscribe([&] { ++theirCalls; });
    mine.Unsubscribe(onTheirs);  // not on `mine`: a no-op
    EXPECT_TRUE(onTheirs.active());
    theirs.Raise();
    EXPECT_EQ(theirCalls, 1);
    theirs.Unsubscribe(onTheirs);
    EXPECT_FALSE(onTheirs.active());

    Subscription a = mine.Subscribe([] {});
    Subscription b = mine.Subscribe([] {});
    mine.Clear();
    EXPECT_FALSE(a.active()) << "a cleared handler's token is no longer active";
    EXPECT_FALSE(b.active());
    // Subscribed after the clear, so a stale token that mistook this newcomer for its own handler
    // would be caught below.
    Subscription c = mine.Subscribe([] {});
    EXPECT_TRUE(c.active());
    a.Reset();  // harmless after Clear, and leaves the new subscription alone
    EXPECT_TRUE(c.active());
    EXPECT_TRUE(mine.HasSubscribers());
}

/*
 * Checks the order in which host::Event calls its listeners, and what happens when a listener
 * changes the subscriptions during a call.
 */
#include "host/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventTest, CallsInSubscriptionOrderAndUnsubscribesByOwner) {
    host::Event<int> event;
    std::vector<std::string> calls;
    // Owners are plain addresses used as keys; the values are not read. One owner may hold several
    // callbacks, and Unsubscribe(&a) drops both of its own.
    int a = 0, b = 0;
    event.Subscribe(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Subscribe(&a, [&](int v) { calls.push_back("a2-" + std::to_string(v)); });
    event.Invoke(1);
    event.Unsubscribe(&a);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2-1", "b2"}));
    EXPECT_FALSE(event.HasListener(&a));
}

TEST(EventTest, SubscribingOrUnsubscribingDuringACallIsSafe) {
    host::Event<> event;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    event.Subscribe(&a, [&] {
        calls.push_back("a");
        // The lines after this still use the lambda's captures, so the event must keep a running
        // callback alive even once it has removed itself.
        event.Unsubscribe(&a);
        event.Unsubscribe(&b);
        event.Subscribe(&c, [&] { calls.push_back("c"); });
    });
    event.Subscribe(&b, [&] { calls.push_back("b"); });
    event.Invoke();
    event.Invoke();
    // b was removed before its turn; c joined for the next call only.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(event.listenerCount(), 1);
}

}  // namespace

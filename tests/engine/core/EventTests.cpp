/*
 * Checks how Event stores and calls its handlers: their order, their removal, changes made while a
 * raise is running, and owners that are destroyed. Handlers are free lambdas, lambdas tied to an
 * owner, or members of Listener, which records the values it gets. Destroy takes effect at the end
 * of a frame, so the tests on dead owners step the driver once before they look at the event
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

class Listener : public Component {
public:
    std::vector<int> seen;
    void OnValue(int v) { seen.push_back(v); }
    // Stores the negated value, so one list shows which of the two members was called.
    void OnOther(int v) { seen.push_back(-v); }
};

class EventTest : public Testing::PlayerFixture {};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> order;
    event.Subscribe([&](int) { order.push_back("first"); });
    event.Subscribe([&](int) { order.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventTest, UnsubscribeThenSubscribeKeepsExactlyOneRegistration) {
    Event<int> event;
    auto* l = MakeObject("L")->AddComponent<Listener>();
    for (int i = 0; i < 3; ++i) {
        // On the first round nothing is registered yet, so removing an absent handler must do no
        // harm.
        event.Unsubscribe(l, &Listener::OnValue);
        event.Subscribe(l, &Listener::OnValue);
    }
    event.Raise(5);
    EXPECT_EQ(l->seen, (std::vector<int>{5}));
}

TEST_F(EventTest, UnsubscribeRemovesOneRegistrationOfThatMemberOnly) {
    Event<int> event;
    auto* l = MakeObject("L")->AddComponent<Listener>();
    event.Subscribe(l, &Listener::OnValue);
    event.Subscribe(l, &Listener::OnValue);
    event.Subscribe(l, &Listener::OnOther);
    // The same member may be registered twice, and one call takes away one entry. An OnValue and
    // the OnOther remain, giving 2 and -2.
    event.Unsubscribe(l, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(l->seen, (std::vector<int>{2, -2}));
}

TEST_F(EventTest, RaisingWalksASnapshot) {
    Event<int> event;
    int added = 0;
    // Declared ahead and captured by reference, because the handler needs its own connection and
    // Subscribe returns that only after the lambda exists.
    Connection self = 0;
    self = event.Subscribe([&](int) {
        event.Subscribe([&](int) { ++added; });
        // The handler removes itself, so the second raise runs just the lambda added by the first,
        // and the count ends at 1.
        event.Unsubscribe(self);
    });
    event.Raise(1);
    EXPECT_EQ(added, 0) << "a handler added while raising waits for the next raise";
    event.Raise(1);
    EXPECT_EQ(added, 1);
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkipped) {
    Event<int> event;
    auto* l = MakeObject("L")->AddComponent<Listener>();
    int lambdaCalls = 0;
    event.Subscribe(l, &Listener::OnValue);
    // Passing an owner ties the lambda to that component's life, just as with a member function.
    event.Subscribe(l, [&](int) { ++lambdaCalls; });
    Destroy(l->Object());
    driver->Step();
    event.Raise(3);  // must not touch the destroyed listener
    EXPECT_EQ(lambdaCalls, 0);
}

TEST_F(EventTest, HandlerRemovedDuringARaiseDoesNotRunLaterInIt) {
    struct Case {
        const char* name;
        // Each case removes handlers in its own way from inside the first handler of the raise,
        // while the later ones are still waiting.
        std::function<void(Event<int>&, Connection later, Listener* owner)> remove;
        bool lambdaRuns;  // the owned lambda subscribed after the remover
    };
    const Case cases[] = {
        {"by connection", [](Event<int>& e, Connection later, Listener* l) {
             // A connection stands for one entry, so the member handler has to be removed
             // separately here.
             e.Unsubscribe(later);
             e.Unsubscribe(l, &Listener::OnValue);
         }, false},
        {"by member", [](Event<int>& e, Connection, Listener* l) { e.Unsubscribe(l, &Listener::OnValue); }, true},
        {"all of its owner", [](Event<int>& e, Connection, Listener* l) { e.UnsubscribeAll(l); }, false},
        {"everything", [](Event<int>& e, Connection, Listener*) { e.Clear(); }, false},
    };
    for (const auto& c : cases) {
        Event<int> event;
        auto* l = MakeObject("L")->AddComponent<Listener>();
        int laterCalls = 0;
        Connection later = 0;
        // This must be subscribed first so that it runs before its targets. It takes "later" by
        // reference because the connection is assigned only on the next line.
        event.Subscribe([&](int) { c.remove(event, later, l); });
        later = event.Subscribe(l, [&](int) { ++laterCalls; });
        event.Subscribe(l, &Listener::OnValue);
        event.Raise(4);
        EXPECT_EQ(laterCalls, c.lambdaRuns ? 1 : 0) << c.name;
        EXPECT_TRUE(l->seen.empty()) << c.name;
    }
}

TEST_F(EventTest, SlotsOfDestroyedOwnersAreDropped) {
    Event<int> event;
    auto* l = MakeObject("L")->AddComponent<Listener>();
    // The use count shows whether the handler's captures still exist: one for this variable and
    // one for the stored lambda, back to one when that is destroyed.
    auto held = std::make_shared<int>(0);
    event.Subscribe(l, [held](int) {});
    event.Subscribe(l, &Listener::OnValue);
    int kept = 0;
    event.Subscribe([&](int) { ++kept; });
    EXPECT_EQ(event.Count(), 3u);
    Destroy(l->Object());
    driver->Step();
    // No raise happens in between, so the two entries of the dead owner are gone without one.
    EXPECT_EQ(event.Count(), 1u);
    EXPECT_EQ(held.use_count(), 1) << "the dropped handler let go of what it captured";
    event.Raise(1);
    EXPECT_EQ(kept, 1);
}

TEST_F(EventTest, UIEventRemoveAllKeepsBuilderListeners) {
    UIEvent<> clicked;
    int persistent = 0, runtime = 0;
    clicked.AddPersistentListener([&] { ++persistent; });
    clicked.AddListener([&] { ++runtime; });
    // Clears what AddListener added at run time and leaves the persistent listener in place.
    clicked.RemoveAllListeners();
    clicked.Invoke();
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(runtime, 0);
}

}  // namespace

#include <gtest/gtest.h>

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
    event.Unsubscribe(l, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(l->seen, (std::vector<int>{2, -2}));
}

TEST_F(EventTest, RaisingWalksASnapshot) {
    Event<int> event;
    int added = 0;
    Connection self = 0;
    self = event.Subscribe([&](int) {
        event.Subscribe([&](int) { ++added; });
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
    event.Subscribe(l, [&](int) { ++lambdaCalls; });
    Destroy(l->Object());
    driver->Step();
    event.Raise(3);  // must not touch the destroyed listener
    EXPECT_EQ(lambdaCalls, 0);
}

TEST_F(EventTest, UIEventRemoveAllKeepsBuilderListeners) {
    UIEvent<> clicked;
    int persistent = 0, runtime = 0;
    clicked.AddPersistentListener([&] { ++persistent; });
    clicked.AddListener([&] { ++runtime; });
    clicked.RemoveAllListeners();
    clicked.Invoke();
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(runtime, 0);
}

}  // namespace

// The service slot: null until its provider wakes, the provider while it lives, null again
// once it is destroyed; a prototype of a stored resource never serves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/Service.hpp"
#include "support/PlayerFixture.hpp"

namespace {

// The service slot is looked up by this interface, so callers need not know which component
// provides it.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

class Greeter : public Engine::Component, public IGreeter {
public:
    int value = 1;
    int Greet() const override { return value; }
    // Providing from Awake ties the service to waking: a component that is built but not awake
    // leaves the slot alone.
    void Awake() override { Engine::Service<IGreeter>::Provide(this); }
};

using ServiceTest = Testing::PlayerFixture;

TEST_F(ServiceTest, ReadsTheProviderOnlyWhileItLives) {
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr) << "no provider yet";
    Greeter* greeter = nullptr;
    {
        // Holds back Awake for what is built inside it. When the scope closes the component wakes,
        // with no frame needed.
        Engine::BuildScope scope;
        greeter = MakeObject("Greeter")->AddComponent<Greeter>();
        EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr) << "built but not yet awake";
    }
    // A fatal check, because the next line calls through the pointer.
    ASSERT_EQ(Engine::Service<IGreeter>::Get(), greeter);
    EXPECT_EQ(Engine::Service<IGreeter>::Get()->Greet(), 1);

    Engine::Destroy(greeter->Object());
    // Destroy is deferred, so a frame must pass before the slot is read.
    driver->Step();
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr) << "its provider was destroyed";
}

TEST_F(ServiceTest, AProviderUnderAnInactiveParentServesOnceItWakes) {
    Engine::SceneObject* parent = MakeObject("Parent");
    // Under an inactive parent the new component does not wake, so it provides nothing until the
    // parent is activated below.
    parent->SetActive(false);
    auto* greeter = MakeObject("Greeter", parent)->AddComponent<Greeter>();
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), greeter);
}

TEST_F(ServiceTest, TheLatestProviderServesAndOnlyItCanWithdraw) {
    auto* first = MakeObject("First")->AddComponent<Greeter>();
    auto* second = MakeObject("Second")->AddComponent<Greeter>();
    second->value = 2;
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), second);

    Engine::Service<IGreeter>::Withdraw(first);
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), second) << "a provider that no longer serves withdraws nothing";

    // The earlier provider does not come back when the later one goes.
    Engine::Destroy(second->Object());
    driver->Step();
    // The slot remembers one provider, not a stack of them. First is still alive here but has to
    // provide itself again, as it does next.
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr);

    Engine::Service<IGreeter>::Provide(first);
    Engine::Service<IGreeter>::Withdraw(first);
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr);
}

TEST_F(ServiceTest, LoadingAResourcePrototypeProvidesNothing) {
    // The builder is run for the stored prototype, which must not wake. Waking it would put an
    // object that is not part of the scene into the slot.
    Engine::Resources::RegisterScreen("Tests/Greeter", [](Engine::SceneObject* parent) {
        Engine::SceneObject* root = Engine::SceneObject::Create("Greeter", parent);
        root->AddComponent<Greeter>();
        return root;
    });
    ASSERT_NE(Engine::Resources::LoadObject("Tests/Greeter"), nullptr);
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), nullptr) << "the prototype took the slot";

    Engine::SceneObject* live = Engine::Resources::Instantiate(std::string("Tests/Greeter"));
    ASSERT_NE(live, nullptr);
    // Compares with the copy's own component, so a slot pointing at the prototype would fail even
    // though it is not null.
    EXPECT_EQ(Engine::Service<IGreeter>::Get(), live->GetComponent<Greeter>());
}

}  // namespace

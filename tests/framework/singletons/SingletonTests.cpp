// Single-instance bases: registration, duplicates, stale instances, separate types.
#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "framework/singletons/PersistentSingletonImplementation.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "support/PlayerFixture.hpp"

namespace Game {

// Counts how often the base accepts an instance and calls its hook, so a test can tell an accepted
// instance from a refused duplicate.
class AlphaController : public Orvalis::Singletons::SingletonImplementation<AlphaController> {
public:
    int awakeCalls = 0;

protected:
    void OnSingletonAwake() override { ++awakeCalls; }
};

// Uses the same base as AlphaController with another type argument, to show that the two do not
// share an instance.
class BetaController : public Orvalis::Singletons::SingletonImplementation<BetaController> {
protected:
    void OnSingletonAwake() override {}
};

// Stands for the persistent base, whose log messages carry a "(persistent)" suffix.
class KeptService : public Orvalis::Singletons::PersistentSingletonImplementation<KeptService> {
protected:
    void OnSingletonAwake() override {}
};

}  // namespace Game

namespace {

using Game::AlphaController;
using Game::BetaController;
using Game::KeptService;

class SingletonTest : public Testing::PlayerFixture {
protected:
    // Registered resources are static state that outlives a test, so they are cleared here;
    // otherwise the factory registered under "Singletons/Alpha" would still be there for later
    // tests.
    ~SingletonTest() override { Engine::Resources::Clear(); }
};

TEST_F(SingletonTest, ModuleClosedAndOpenedAgainRegistersTheNewController) {
    auto* first = MakeObject("Module")->AddComponent<AlphaController>();
    EXPECT_EQ(AlphaController::Instance.Get(), first);
    EXPECT_EQ(first->awakeCalls, 1);
    Engine::Destroy(first->Object());
    // Opened again in the same frame, before the old module is gone at the end of it.
    auto* second = MakeObject("Module")->AddComponent<AlphaController>();
    // The first controller still exists at this point but is already marked for destruction, so
    // the second takes its place instead of being refused as a duplicate.
    EXPECT_EQ(AlphaController::Instance.Get(), second);
    driver->Step();
    // The old object is really gone after the step, and its teardown must not clear the slot that
    // now belongs to the second controller.
    EXPECT_EQ(AlphaController::Instance.Get(), second);
    EXPECT_EQ(log.Count("AlphaController instance awake.", Engine::LogLevel::Info), 2);
    EXPECT_FALSE(log.Contains("already exists"));
}

TEST_F(SingletonTest, StaleInstanceReadsAbsent) {
    auto* module = MakeObject("Module");
    MakeObject("Controllers", module)->AddComponent<AlphaController>();
    // Destroying the parent takes the child with the controller along. Get() must then give null,
    // not a pointer to the dead component.
    Engine::Destroy(module);
    driver->Step();
    EXPECT_EQ(AlphaController::Instance.Get(), nullptr);
}

TEST_F(SingletonTest, SecondLiveInstanceRemovesItsOwnObject) {
    auto* first = MakeObject("First")->AddComponent<AlphaController>();
    auto* secondObject = MakeObject("Second");
    auto* second = secondObject->AddComponent<AlphaController>();
    // AddComponent still returns the refused component, which stays readable until the end of the
    // frame; its hook has not run.
    EXPECT_EQ(second->awakeCalls, 0);
    EXPECT_EQ(log.Count("AlphaController instance already exists.", Engine::LogLevel::Warning), 1);
    // The reference is taken before the step because it turns false when its object dies, while
    // the raw pointer would be left dangling.
    Engine::Ref<Engine::SceneObject> secondRef(secondObject);
    driver->Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AlphaController::Instance.Get(), first);
}

TEST_F(SingletonTest, DifferentTypesAndBasesKeepSeparateInstances) {
    auto* alpha = MakeObject("A")->AddComponent<AlphaController>();
    auto* beta = MakeObject("B")->AddComponent<BetaController>();
    auto* kept = MakeObject("K")->AddComponent<KeptService>();
    EXPECT_EQ(AlphaController::Instance.Get(), alpha);
    EXPECT_EQ(BetaController::Instance.Get(), beta);
    EXPECT_EQ(KeptService::Instance.Get(), kept);
    EXPECT_TRUE(log.Contains("KeptService instance awake (persistent)."));
    // A second KeptService is refused as well, with the persistent base's own wording.
    MakeObject("K2")->AddComponent<KeptService>();
    EXPECT_TRUE(log.Contains("KeptService instance already exists (persistent).", Engine::LogLevel::Warning));
}

TEST_F(SingletonTest, CreateAndDestroyThroughAResource) {
    Engine::Resources::RegisterScreen("Singletons/Alpha", [](Engine::SceneObject* parent) {
        auto* root = Engine::SceneObject::Create("Alpha", parent);
        root->AddComponent<AlphaController>();
        return root;
    });
    AlphaController* made = AlphaController::CreateSingletonInstance("Singletons/Alpha");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(AlphaController::Instance.Get(), made);
    AlphaController::DestroySingletonInstance();
    // Absent at once, with no frame stepped after the destroy call.
    EXPECT_EQ(AlphaController::Instance.Get(), nullptr);
    EXPECT_TRUE(log.Contains("AlphaController instance destroyed.", Engine::LogLevel::Info));
    // No instance is live here, so the null comes from the unknown path and not from a duplicate
    // being refused.
    EXPECT_EQ(AlphaController::CreateSingletonInstance("Singletons/Missing"), nullptr);
}

}  // namespace

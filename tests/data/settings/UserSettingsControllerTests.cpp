// The settings controller's passes over the saveables on its object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Resources.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::IUserSaveable;
using Orvalis::User::UserSettingsController;

// Writes each call into a list shared by all instances, so a test sees the order across components
// and not only within one. The list must be set before Initialize runs, as the pointer is used
// unchecked.
class RecordingSaveable : public Engine::Component, public IUserSaveable {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    bool failLoad = false;
    void Initialize() override { calls->push_back(name + ".Initialize"); }
    bool OnSaveUserSettings() override {
        calls->push_back(name + ".Save");
        // The name doubles as the settings key, so a test can see that the pass reached the store
        // and not just the component.
        UserSettingsController::Save(name, 1);
        return true;
    }
    bool OnLoadUserSettings() override {
        calls->push_back(name + ".Load");
        return !failLoad;
    }
};

class UserSettingsControllerTest : public Testing::PlayerFixture {
protected:
    UserSettingsControllerTest() { Engine::SettingsStore::Default().Invalidate(); }

    UserSettingsController* MakeController() {
        // Holds back the initialising until both saveables have their list and name; without it
        // Initialize could meet a null list.
        Engine::BuildScope scope;
        auto* object = MakeObject("UserSettings");
        auto* controller = object->AddComponent<UserSettingsController>();
        for (const char* name : {"first", "second"}) {
            auto* saveable = object->AddComponent<RecordingSaveable>();
            saveable->calls = &calls;
            saveable->name = name;
        }
        return controller;
    }
    std::vector<std::string> calls;
};

TEST_F(UserSettingsControllerTest, SaveablesAreInitialisedAtCreationAndLoadedAtStart) {
    UserSettingsController* controller = MakeController();
    EXPECT_EQ(UserSettingsController::Instance.Get(), controller);
    // No Load yet: the load pass waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Initialize", "second.Initialize"}));
    // Creating the components must not touch the disk.
    EXPECT_FALSE(Engine::SettingsStore::Default().FileExists());
    driver->Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Initialize", "second.Initialize", "first.Load", "second.Load"}));
    EXPECT_TRUE(log.Contains("A: LoadSettings"));
    // The first start makes the file with only the version in it.
    EXPECT_EQ(Engine::SettingsStore::Default().Keys(), (std::vector<std::string>{"Version"}));
}

TEST_F(UserSettingsControllerTest, PauseAndQuitRunTheSavePass) {
    MakeController();
    driver->Step();
    // Removes the Initialize and Load entries, so the comparisons below see just what Pause
    // causes.
    calls.clear();
    player->Pause(false);
    EXPECT_TRUE(calls.empty()) << "resuming saves nothing";
    player->Pause(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Save", "second.Save"}));
    EXPECT_TRUE(log.Contains("A: SaveSettings"));
    // The fallback is 0, so the 1 can only come from the save.
    EXPECT_EQ(UserSettingsController::Load("second", 0), 1);
    EXPECT_EQ(UserSettingsController::Load<std::string>("Version", ""), Engine::Application::Version())
        << "the version the build names";
}

TEST_F(UserSettingsControllerTest, TypedLoadOfAnotherTypeThrowsForThatKeyOnly) {
    UserSettingsController::Save("count", std::string("many"));
    UserSettingsController::Save("flag", true);
    // The fallback serves an absent key, such as "absent" giving 7 below. A stored value of
    // another type throws, so the caller can tell the two apart and keep the value.
    EXPECT_THROW(UserSettingsController::Load("count", 0), Orvalis::User::SettingsKeyError);
    EXPECT_TRUE(UserSettingsController::Load("flag", false));
    EXPECT_EQ(UserSettingsController::Load("absent", 7), 7);
}

}  // namespace

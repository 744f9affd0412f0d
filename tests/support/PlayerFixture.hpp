#pragma once
// A headless player on a virtual clock, a temporary data folder and a log capture: the
// starting point of every test that runs components.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/TestDriver.hpp"

namespace Testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture();
    ~PlayerFixture() override;

    Engine::SceneObject* MakeObject(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Engine::SceneObject::Create(name, parent);
    }

    TempFolder temp;
    Engine::LogCapture log;
    std::unique_ptr<Engine::Player> player;
    std::unique_ptr<Engine::TestDriver> driver;
};

}  // namespace Testing

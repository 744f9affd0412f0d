/*
 * Gives each test its own data and cache folders and starts a player in them. The paths are set
 * before Prefs are reloaded and the player is made, so that neither begins with another test's
 * folders.
 */
#include "support/PlayerFixture.hpp"

#include <atomic>
#include <unistd.h>

#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/ExternalOpener.hpp"

namespace Testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // The process id separates parallel runs, the counter the folders within one run.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("orvalis-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

PlayerFixture::PlayerFixture() {
    Engine::Log::SetEcho(false);
    Engine::Paths::SetPersistentDataPath(temp.Path() / "data");
    Engine::Paths::SetCachePath(temp.Path() / "cache");
    Engine::Prefs::Reload();
    player = std::make_unique<Engine::Player>();
    driver = std::make_unique<Engine::TestDriver>(*player);
    // Tests never start programs on the desktop they run on.
    Engine::ExternalOpener::SetDisplay(false);
}

PlayerFixture::~PlayerFixture() {
    // The driver refers to the player, so it goes first.
    driver.reset();
    player.reset();
    Engine::Prefs::Reload();
}

}  // namespace Testing

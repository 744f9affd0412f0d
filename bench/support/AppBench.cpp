/*
 * Brings the app up for a benchmark and clears it away afterwards. The constructor points the
 * process-wide data path at a private folder, then Start launches the backend, writes a
 * configuration holding its port, builds the player and front end, starts the main scene and
 * replays the walk. Each step uses what the one before it made, so their order matters. The
 * destructor takes the parts down in reverse and deletes the folder last.
 */
#include "bench/support/AppBench.hpp"

#include <unistd.h>

#include <fstream>

#include "app/demo_backend/DemoOptions.hpp"
#include "app/scene/AppScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/frontend/HeadlessScript.hpp"

namespace Bench {

// Five taps go through the first canvas and six through the window after it. The paths name scene
// objects, so renaming one there means changing it here. The script ends on a tap with no wait
// after it.
const char* const FIRST_START_TO_MENU = R"(wait 2
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 3
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 1
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 2
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
)";

AppBench::AppBench(const std::string& name)
    : folder_(std::filesystem::temp_directory_path() / ("orvalis-" + name + "-bench-" + std::to_string(getpid()))) {
    Engine::Log::SetEcho(false);
    Engine::ExternalOpener::SetDisplay(false);
    // The process id keeps benchmarks running at once apart, but ids are reused, so a folder left
    // by an earlier process is cleared first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Engine::Paths::SetPersistentDataPath(folder_ / "data");
    // Reloading has to follow the path change, so that the preferences are not those of the
    // previous data folder.
    Engine::Prefs::Reload();
}

AppBench::~AppBench() {
    // The front end was built on a reference to the player, so it goes first. Resetting here
    // rather than leaving it to the members' own destruction ends all three before their folder is
    // deleted; after a failed Start some are null and the reset does nothing.
    frontEnd_.reset();
    player_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool AppBench::Start(const std::string& walk, std::string& error) {
    server_ = std::make_unique<Testing::RunningDemoBackend>(Orvalis::DemoBackend::DemoOptions::DefaultRoot());
    if (!server_->Ok()) {
        error = "the demo backend did not start";
        return false;
    }
    const std::filesystem::path config = folder_ / "backend.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the app is given its path.
    std::ofstream(config) << R"({"environmentMode": "Staging", "productionWebUrl": "https://www.example.invalid",)"
                          << R"("productionBackendUrl": "https://api.example.invalid", "stagingWebUrl": "http://127.0.0.1:1",)"
                          << R"("stagingBackendUrl": "http://127.0.0.1:)" << server_->Port() << R"(",)"
                          << R"("fixedLocation": {"latitude": 45.8131, "longitude": 15.9775}})";
    player_ = std::make_unique<Engine::Player>();
    Engine::FrontEndOptions options;
    options.mode = Engine::FrontEndOptions::Mode::Headless;
    options.width = 1080;
    options.height = 1920;
    options.outDir = folder_ / "shots";
    frontEnd_ = std::make_unique<Engine::HeadlessFrontEnd>(*player_, options);
    Orvalis::App::StartMainScene({"--config", config.string()});
    Engine::ScriptParseResult parsed = Engine::HeadlessScript::Parse(walk);
    // A script that does not parse is never run, and both failures give the same error text.
    if (!parsed.Ok() || frontEnd_->Run(parsed.commands) != 0) {
        error = "the walk to the measured screen did not replay";
        return false;
    }
    return true;
}

}  // namespace Bench

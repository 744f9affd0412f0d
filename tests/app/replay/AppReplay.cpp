/*
 * Runs the app in the test's process against a loopback backend and drives it with script lines.
 * Launch has to come first: it writes the configuration around the server's port, builds the front
 * end and starts the main scene. Replay runs a stretch of lines, Screenshot goes through Replay
 * and adds to `shots`, ReplayShots cuts a script at its screenshot lines, and ReplayShowing puts
 * text checks on top of that. PathOf and ShowsText read the live scene, so they judge the current
 * moment and not a stored shot.
 */
#include "AppReplay.hpp"

#include <fstream>
#include <sstream>

#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/MapDemo.hpp"
#include "app/scene/AppScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/frontend/HeadlessScript.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "shell/mainmenu/MainMenu.hpp"

namespace Testing {

namespace {

// How visible an object is through the canvas groups above it (0 when any hides it).
float EffectiveAlpha(const Engine::SceneObject* object) {
    float alpha = 1;
    for (const Engine::SceneObject* o = object; o; o = o->Parent()) {
        if (auto* group = o->GetComponent<Engine::CanvasGroup>()) {
            // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. This comes before the break
            // below because a group that ignores its parents still applies its own alpha.
            alpha *= group->Alpha();
            if (group->IgnoreParentGroups()) break;
        }
    }
    return alpha;
}

std::string FullPath(const Engine::SceneObject* object) {
    std::string path = object->Name();
    // Stops before the scene root, whose name is left out: a Menu under Canvas under the root
    // gives "Canvas/Menu".
    for (const Engine::SceneObject* o = object->Parent(); o && o->Parent(); o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

const Engine::SceneObject* FindActive(const Engine::SceneObject* object, std::string_view name) {
    // An inactive object ends the search of its whole subtree. The rest is depth first, a parent
    // before its children, so the first match in that order wins.
    if (!object->ActiveInHierarchy()) return nullptr;
    if (object->Parent() && object->Name() == name) return object;
    for (const Engine::SceneObject* child : object->Children()) {
        if (const Engine::SceneObject* found = FindActive(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// The account routes keep their accounts in the test's own folder.
AppReplay::AppReplay() : server(Orvalis::DemoBackend::DemoOptions::DefaultRoot(), {}, temp.Path() / "demo-accounts") {}

AppReplay::~AppReplay() {
    // The hook's lambda holds `this`, so it must be off the player before this object is gone. A
    // zero handle means Launch never got as far as adding it.
    if (unlockHook_ && player) player->RemoveFrameHook(unlockHook_);
    frontEnd.reset();
}

void AppReplay::Launch() {
    ASSERT_TRUE(server.Ok());
    std::filesystem::path config = temp.Path() / "backend.json";
    {
        // The inner scope closes the file, so the whole text is on disk before the app is told to
        // read it.
        std::ofstream file(config);
        // Only local addresses can answer: the production names end in .invalid, which is reserved
        // never to resolve, so a request to the wrong environment fails instead of leaving the
        // machine.
        file << R"({"environmentMode": "Staging", "productionWebUrl": "https://www.example.invalid",)"
             << R"("productionBackendUrl": "https://api.example.invalid", "stagingWebUrl": "http://127.0.0.1:1",)"
             << R"("stagingBackendUrl": "http://127.0.0.1:)" << server.Port() << R"(",)"
             // The demo's fixed position, as resources/config/demo.json gives it.
             << R"("fixedLocation": {"latitude": 45.8131, "longitude": 15.9775},)"
             // The demo's analytics endpoint and key, as resources/config/demo.json gives them.
             << R"("analyticsUrl": "http://127.0.0.1:)" << server.Port() << R"(", "analyticsKey": ")"
             << Orvalis::DemoBackend::BannerDemo::ANALYTICS_KEY << R"(",)"
             // The demo's tiles and geocoder, as resources/config/demo.json gives them.
             << R"("mapTilesUrl": "http://127.0.0.1:)" << server.Port() << R"(/tiles/{z}/{x}/{y}.png",)"
             << R"("geocoderUrl": "http://127.0.0.1:)" << server.Port() << R"(/geocode/json", "googleApiKey": ")"
             << Orvalis::DemoBackend::MapDemo::GEOCODER_KEY << R"(",)"
             // The demo's IP lookup and push backend, as resources/config/demo.json gives them.
             << R"("ipEchoUrl": "http://127.0.0.1:)" << server.Port() << R"(/ip/echo",)"
             << R"("ipGeolocationUrl": "http://127.0.0.1:)" << server.Port() << R"(/ipgeo",)"
             << R"("pushBackendUrl": "http://127.0.0.1:)" << server.Port() << R"(",)"
             << R"("pushUserDataRoute": "push/userdata", "pushNotificationOpenRoute": "push/notificationopened"})";
    }
    Engine::FrontEndOptions options;
    options.mode = Engine::FrontEndOptions::Mode::Headless;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.outDir = OutDir();
    // One reading serves both the front end and the menu time below, so the two measurements share
    // their zero.
    launchTime = options.launchTime = std::chrono::steady_clock::now();
    // The front end comes first, as in the program: it sets the screen size the scene lays out in.
    frontEnd = std::make_unique<Engine::HeadlessFrontEnd>(*player, options);
    Orvalis::App::StartMainScene({"--config", config.string()});
    // Checked every frame, but the time is taken and logged only once, on the first frame that
    // finds the onboarding complete. It is real time, not the virtual clock of the frames.
    unlockHook_ = player->AddFrameHook(Engine::FramePhase::Late, [this] {
        if (menuUnlockedMs || !Orvalis::ApplicationManagement::MainMenu::MainMenu::IntroOnboardingComplete()) return;
        menuUnlockedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launchTime).count();
        Engine::Log::Info("Main menu unlocked " + std::to_string(static_cast<long long>(*menuUnlockedMs)) +
                          " ms after launch");
    });
}

void AppReplay::Replay(std::string_view script) {
    Engine::ScriptParseResult parsed = Engine::HeadlessScript::Parse(script);
    // The message is built only on failure, so errors.front() is not reached with an empty list.
    ASSERT_TRUE(parsed.Ok()) << parsed.errors.front();
    ASSERT_EQ(frontEnd->Run(parsed.commands), 0) << "script:\n" << script;
}

const AppReplay::Shot& AppReplay::Screenshot(const std::string& name) {
    // An ASSERT that fails in here leaves only Replay, so the shot is still recorded; ReplayShots
    // looks for the failure afterwards.
    Replay("screenshot " + name);
    shots.push_back({name, OutDir() / (name + ".png"), Engine::UITreeDump(player->SceneRoot())});
    // The reference points into a vector and may dangle after the next Screenshot; copy what must
    // outlast it.
    return shots.back();
}

bool AppReplay::WaitFor(const std::function<bool()>& condition, double seconds) {
    Engine::TestDriver stepper(*player, Engine::HeadlessFrontEnd::FRAME_LENGTH);
    // The limit is a whole number of frames, rounded down: with frames of 0.02 s, 10 seconds would
    // be 500 steps.
    return stepper.RunUntil(condition, static_cast<int>(seconds / Engine::HeadlessFrontEnd::FRAME_LENGTH));
}

std::string AppReplay::ReplayScript(std::string_view file) {
    return FileBytes(std::filesystem::path(ORVALIS_SOURCE_DIR) / "resources" / "replays" / file);
}

std::string AppReplay::FileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string and no error, so callers check for empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int AppReplay::ReplayShots(std::string_view script, const ShotCheck& check) {
    std::istringstream lines{std::string(script)};
    std::string chunk, line;
    int taken = 0;
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        chunk.clear();
        // A failed ASSERT returns from Replay alone, so the failure is asked for here; otherwise
        // the script would run on from a broken state.
        if (HasFatalFailure()) return taken;
        // "screenshot " is 11 characters long, so "screenshot catalog-grid" gives "catalog-grid".
        const std::string name = line.substr(11);
        const Shot& shot = Screenshot(name);
        // Counted before the check, so a shot that its check rejects is included in the result.
        ++taken;
        if (check) check(name, shot);
        if (HasFatalFailure()) return taken;
    }
    Replay(chunk);
    return taken;
}

std::vector<std::string> AppReplay::ReplayShowing(std::string_view script, const ShotTexts& expected,
                                                  const ShotCheck& check) {
    std::vector<std::string> pictures;
    ReplayShots(script, [&](const std::string& name, const Shot& shot) {
        pictures.push_back(FileBytes(shot.file));
        auto it = expected.find(name);
        // This leaves only the lambda; ReplayShots then sees the fatal failure and stops. A name
        // in `expected` that the script never reaches goes unnoticed here, so compare the number
        // of pictures with its size where that matters.
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        // No frame has run since the shot, so the live scene still matches the picture.
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text << "\n" << shot.tree;
        if (check) check(name, shot);
    });
    return pictures;
}

void AppReplay::ExpectEachChanged(const std::vector<std::string>& pictures, std::size_t first) {
    // Adding to i instead of subtracting from size() keeps an empty list from wrapping around.
    // With three pictures and `first` 1, only the second and third are compared.
    for (std::size_t i = first; i + 1 < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i + 1]) << "screenshot " << i + 1 << " and the next are the same";
}

std::string AppReplay::PathOf(std::string_view name) const {
    const Engine::SceneObject* found = FindActive(player->SceneRoot(), name);
    return found ? FullPath(found) : std::string();
}

bool AppReplay::ShowsText(std::string_view text) const {
    for (Engine::Text* shown : player->SceneRoot()->GetComponentsInChildren<Engine::Text>()) {
        // Text faded to one percent or less counts as hidden, even though its object is active.
        if (shown->IsActiveAndEnabled() && EffectiveAlpha(shown->Object()) > 0.01f &&
            shown->GetText().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Testing

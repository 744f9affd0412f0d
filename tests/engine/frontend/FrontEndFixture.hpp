#pragma once
// A tiny app scene for the front ends: a root canvas with a button that turns green when
// tapped, a corner patch in the top-left corner, a text sink that can be selected, and a
// watcher of the back key. Also a way to run with no display in the environment.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Player.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "engine/ui/input/Input.hpp"
#include "support/PlayerFixture.hpp"

namespace Testing {

class TapCounter : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData&) override {
        ++taps;
        if (auto* image = GetComponent<Engine::Image>()) image->SetColor({0, 1, 0, 1});
    }
    int taps = 0;
};

class TextSink : public Engine::Component, public Engine::ITextInputHandler {
public:
    void OnTextInput(Engine::TextEventData& data) override { text += data.text; }
    std::string text;
};

class BackKeyWatcher : public Engine::Component {
public:
    void Update() override {
        if (Engine::Input::GetKeyDown(Engine::Key::Escape)) {
            ++backs;
            if (quitOnBack) Engine::Player::Current()->RequestQuit();
        }
        if (Engine::Input::GetKeyDown(Engine::Key::Backspace)) ++backspaces;
    }
    int backs = 0;
    int backspaces = 0;
    bool quitOnBack = false;
};

// Clears DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER while it lives.
class NoDisplay {
public:
    NoDisplay() {
        for (std::size_t i = 0; i < NAMES.size(); ++i) {
            if (const char* value = std::getenv(NAMES[i])) saved_[i] = value;
            unsetenv(NAMES[i]);
        }
    }
    ~NoDisplay() {
        for (std::size_t i = 0; i < NAMES.size(); ++i)
            if (saved_[i]) setenv(NAMES[i], saved_[i]->c_str(), 1);
    }

private:
    static constexpr std::array<const char*, 3> NAMES{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::array<std::optional<std::string>, 3> saved_;
};

class FrontEndFixture : public PlayerFixture {
protected:
    // Builds the scene on a screen of `width` x `height`.
    void BuildScene(float width, float height) {
        auto* canvasRect = Engine::RectTransform::Create("Canvas");
        canvasRect->Object()->AddComponent<Engine::Canvas>();
        background = Place("Background", canvasRect->Object(), {0, 0, width, height}, {0.1f, 0.1f, 0.2f, 1});
        background->SetRaycastTarget(false);
        button = Place("Button", canvasRect->Object(), {width / 4, height / 4, width / 2, height / 8}, {1, 0, 0, 1});
        buttonTaps = button->Object()->AddComponent<TapCounter>();
        corner = Place("Corner", canvasRect->Object(), {0, height - 40, 40, 40}, {1, 1, 0, 1});
        cornerTaps = corner->Object()->AddComponent<TapCounter>();
        sink = Place("Field", canvasRect->Object(), {0, 0, 40, 40}, {0, 0, 1, 1})->Object()->AddComponent<TextSink>();
        watcher = MakeObject("Watcher")->AddComponent<BackKeyWatcher>();
    }

    Engine::Image* Place(const std::string& name, Engine::SceneObject* parent, Engine::Rect r, Engine::Color color) {
        auto* rect = Engine::RectTransform::Create(name, parent);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(r.Min());
        rect->SetSizeDelta(r.Size());
        auto* image = rect->Object()->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }

    Engine::Image* background = nullptr;
    Engine::Image* button = nullptr;
    TapCounter* buttonTaps = nullptr;
    Engine::Image* corner = nullptr;
    TapCounter* cornerTaps = nullptr;
    TextSink* sink = nullptr;
    BackKeyWatcher* watcher = nullptr;
};

}  // namespace Testing

/*
 * Lets tests get windows through the manager's own loading path. RegisterWindow stores a builder
 * under a resource name, and when that resource is loaded the builder runs BuildWindow, which
 * assembles the object and its component references in code. The fixture's constructor lays out
 * the canvas hierarchy, hands it to the manager and starts recording the static open state event,
 * so staticEvents holds the reports of all windows in the order they were raised. A type must be
 * registered before the manager is asked to load it. Subscription and resources are global, so the
 * destructor takes both back.
 */
#pragma once
// Window test fixture: a window manager with a parent canvas, a blocker and one rect per size,
// and window resources under "Windows/" built by small builders.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/Window.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "framework/windows/WindowManager.hpp"
#include "support/PlayerFixture.hpp"

namespace WindowTesting {

using Nimbrel::UI::Views::View;
using Nimbrel::UI::Views::ViewAnimationDataSO;
using Nimbrel::UI::Views::Window;
using Nimbrel::UI::Views::WindowHeader;
using Nimbrel::UI::Views::WindowManager;

// The manager finds windows by type, so these need no behaviour of their own, only distinct types.
class AlphaWindow : public Window {};
class BetaWindow : public Window {};
class GammaWindow : public Window {};
// Derived from AlphaWindow so that a lookup of the base type can also match it.
class SpecialAlphaWindow : public AlphaWindow {};
// Stands for a type without a resource. Registering it would defeat the lookup that has to fail.
class UnstoredWindow : public Window {};

// A window whose close runs a hook, for handlers that change the stack while it is walked.
class HookedWindow : public Window {
public:
    // Runs in the middle of the close, while the manager may still be going through its open
    // windows. Empty means that nothing happens.
    std::function<void()> onClosed;

protected:
    void OnViewClosed() override {
        if (onClosed) onClosed();
    }
};

struct WindowOptions {
    float fadeDuration = 0.5f;
    bool destroyOnClose = false;
    bool withHeader = false;
    Window::WindowSize size = Window::WindowSize::FullScreen;
    Engine::Vector2 storedPosition{0, 0};
};

// The control does not get its button by itself here; the reference is set by hand to the Button
// on the same object.
inline Nimbrel::UI::Controls::ButtonControl* MakeButton(Engine::SceneObject* parent, const std::string& name) {
    auto* object = Engine::RectTransform::Create(name, parent)->Object();
    object->AddComponent<Engine::Image>();
    auto* control = object->AddComponent<Nimbrel::UI::Controls::ButtonControl>();
    control->button = object->AddComponent<Engine::Button>();
    return control;
}

template <class T>
T* BuildWindow(Engine::SceneObject* parent, const std::string& name, const WindowOptions& options) {
    // Held until the function returns, so the components and the fields assigned to them after
    // AddComponent all fall within one scope.
    Engine::BuildScope scope;
    auto* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchoredPosition(options.storedPosition);
    auto* object = rect->Object();
    object->AddComponent<Engine::Canvas>();
    object->AddComponent<Engine::CanvasGroup>();
    T* window = object->AddComponent<T>();
    // Each window gets its own animation data, so a test can change one duration without touching
    // another window.
    window->animationData = std::make_shared<ViewAnimationDataSO>(options.fadeDuration);
    window->destroyOnClose = options.destroyOnClose;
    window->Size = options.size;
    if (options.withHeader) {
        // The header sits on the window's own object, while the title and the two buttons are
        // children of it.
        auto* header = object->AddComponent<WindowHeader>();
        auto* titleObject = Engine::RectTransform::Create("Title", object)->Object();
        auto* title = titleObject->AddComponent<Nimbrel::UI::Controls::TextControl>();
        title->text = titleObject->AddComponent<Engine::Text>();
        header->titleText = title;
        header->closeButton = MakeButton(object, "Close");
        header->applyAndCloseButton = MakeButton(object, "ApplyAndClose");
    }
    return window;
}

template <class T>
void RegisterWindow(const std::string& name, WindowOptions options = {}) {
    // Registering Alpha stores the key "Windows/Alpha". The lambda runs later, when the window is
    // loaded, so it copies the name and the options; references to the parameters would dangle by
    // then. Each run builds a new window.
    Engine::Resources::RegisterScreen("Windows/" + name, [name, options](Engine::SceneObject* parent) {
        return BuildWindow<T>(parent, name, options)->Object();
    });
}

class WindowFixture : public Testing::PlayerFixture {
protected:
    WindowFixture() {
        Engine::BuildScope scope;
        auto* root = Engine::RectTransform::Create("WindowsCanvas");
        parentCanvas = root->Object()->AddComponent<Engine::Canvas>();
        // The base that the stack counts from: with 10 here, the first opened window gets 11.
        parentCanvas->SetSortingOrder(10);
        auto* blockerObject = Engine::RectTransform::Create("Blocker", root->Object())->Object();
        blockerCanvas = blockerObject->AddComponent<Engine::Canvas>();
        blockerObject->AddComponent<Engine::Image>();
        // The order of the names must match the indices used below, where rects[0] is the full
        // screen rect and rects[6] the variable one. Tests also address the rects by these
        // indices.
        for (const char* name : {"FullScreen", "Center", "Small", "Message", "Onboarding", "TrueFullScreen", "Variable"})
            rects.push_back(Engine::RectTransform::Create(name, root->Object()));
        manager = root->Object()->AddComponent<WindowManager>();
        manager->parentCanvas = parentCanvas;
        manager->blockerCanvas = blockerCanvas;
        manager->fullScreenRect = rects[0];
        manager->centerRect = rects[1];
        manager->smallRect = rects[2];
        manager->messageRect = rects[3];
        manager->onboardingRect = rects[4];
        manager->trueFullScreenRect = rects[5];
        manager->variableScreenRect = rects[6];
        recorder = Window::OnWindowOpenStateUpdated.Subscribe([this](Window* w, bool isOpen, bool wasOpen) {
            staticEvents.push_back({w, isOpen, wasOpen});
        });
    }
    ~WindowFixture() override {
        // The scene outlives this fixture's members; its teardown closes windows too.
        Window::OnWindowOpenStateUpdated.Unsubscribe(recorder);
        // Drops the registered builders, so a name from one test does not reach the next.
        Engine::Resources::Clear();
    }

    // The window is a plain pointer. Comparing it is fine at any time, but it must not be followed
    // once the window is destroyed.
    struct StaticEvent {
        Window* window;
        bool isOpen;
        bool wasOpen;
    };

    Engine::Canvas* parentCanvas = nullptr;
    Engine::Canvas* blockerCanvas = nullptr;
    std::vector<Engine::RectTransform*> rects;
    WindowManager* manager = nullptr;
    std::vector<StaticEvent> staticEvents;
    Engine::Connection recorder = 0;
};

}  // namespace WindowTesting

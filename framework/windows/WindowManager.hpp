#pragma once
// Keeps every window of the app and the stack of open ones (last opened on top), gives the
// open windows ascending sorting orders above its parent canvas with a touch blocker right
// under the top one, closes the top window or all of them, and hands out windows by type:
// the registered one, or a new one made from the stored resources under "Windows/".
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "framework/singletons/SingletonPresence.hpp"
#include "framework/singletons/TypeName.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Nimbrel::UI::Views {

class WindowManager : public Engine::Component {
public:
    // Set on the screen object.
    std::string windowsResourcesPath = "Windows/";
    Engine::Ref<Engine::Canvas> parentCanvas;
    Engine::Ref<Engine::Canvas> blockerCanvas;
    Engine::Ref<Engine::RectTransform> fullScreenRect;
    Engine::Ref<Engine::RectTransform> centerRect;
    Engine::Ref<Engine::RectTransform> smallRect;
    Engine::Ref<Engine::RectTransform> messageRect;
    Engine::Ref<Engine::RectTransform> onboardingRect;
    Engine::Ref<Engine::RectTransform> trueFullScreenRect;
    Engine::Ref<Engine::RectTransform> variableScreenRect;

    // The window to use for T, placed in the rect of its size; not opened. Null, with an
    // error logged, when no window of type T is registered and no resource of it exists.
    template <class T>
    T* GetWindow();
    // The same for windows of exactly type T: a window of a type derived from T is neither
    // handed out nor made.
    template <class T>
    T* GetExactWindow();

    std::vector<Window*> GetAllWindows() const;
    Engine::Canvas* ParentCanvas() const { return parentCanvas.Get(); }
    int OpenWindowsCount() const;
    Window* GetFocusedWindow() const;
    // Closes the top window if it is closable; nothing otherwise.
    void CloseFocusedWindow();
    // Closes every open window, top first, closable or not.
    void CloseAllOpenWindows();

    // Component
    void Awake() override;
    void Start() override {}
    void OnDestroy() override;

protected:
    void OnWindowAwakenEventHandler(Window* window);
    void OnWindowDestroyedEventHandler(Window* window);
    void OnWindowOpenedEventHandler(Window* window, bool isOpen, bool wasOpen);
    void AddToOpenWindowsAndFocus(Window* window);
    void RemoveFromOpenWindows(Window* window);

private:
    Engine::SceneObject* InstanceParent() const;
    Engine::RectTransform* RectFor(Window::WindowSize size) const;
    void PlaceBySize(Window* window);
    void UpdateBlocker();

    std::vector<Engine::Ref<Window>> allWindows_;
    std::vector<Engine::Ref<Window>> openWindows_;
};

template <class T>
T* WindowManager::GetWindow() {
    T* found = nullptr;
    for (const auto& registered : allWindows_)
        if (auto* window = dynamic_cast<T*>(registered.Get())) found = window;
    // A window that is to be destroyed at the end of this frame is no longer one to hand out.
    if (found && !Orvalis::Singletons::IsPresent(found)) found = nullptr;
    if (!found) {
        std::vector<T*> prototypes = Engine::Resources::LoadAll<T>(windowsResourcesPath);
        if (prototypes.empty()) {
            Engine::Log::Error("No window resource of type " + Orvalis::Singletons::ShortTypeName(typeid(T)) +
                                   " under \"" + windowsResourcesPath + "\"",
                               Object());
            return nullptr;
        }
        found = Engine::Resources::Instantiate(prototypes.front(), InstanceParent());
        if (!found) return nullptr;
    }
    PlaceBySize(found);
    return found;
}

template <class T>
T* WindowManager::GetExactWindow() {
    T* found = nullptr;
    for (const auto& registered : allWindows_)
        if (Window* window = registered.Get(); window && typeid(*window) == typeid(T)) found = static_cast<T*>(window);
    if (found && !Orvalis::Singletons::IsPresent(found)) found = nullptr;
    if (!found) {
        T* prototype = nullptr;
        for (T* candidate : Engine::Resources::LoadAll<T>(windowsResourcesPath))
            if (typeid(*candidate) == typeid(T)) {
                prototype = candidate;
                break;
            }
        if (!prototype) {
            Engine::Log::Error("No window resource of exactly type " + Orvalis::Singletons::ShortTypeName(typeid(T)) +
                                   " under \"" + windowsResourcesPath + "\"",
                               Object());
            return nullptr;
        }
        found = Engine::Resources::Instantiate(prototype, InstanceParent());
        if (!found) return nullptr;
    }
    PlaceBySize(found);
    return found;
}

}  // namespace Nimbrel::UI::Views

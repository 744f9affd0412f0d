/*
 * Follows windows through their static events instead of being called by them. Awake and destroy
 * events maintain allWindows_; open and close events maintain openWindows_, whose last live entry
 * is the focused window. Each open or close event ends in UpdateBlocker, which needs the stack and
 * the sorting orders already up to date. Close events arrive when a close begins, so a window
 * leaves the stack while it may still be fading out.
 */
#include "framework/windows/WindowManager.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Nimbrel::UI::Views {

void WindowManager::Awake() {
    if (blockerCanvas) blockerCanvas->Object()->SetActive(false);
    // Windows register through this event, so one that awoke before this point is not in
    // allWindows_.
    Window::OnWindowAwaken.Subscribe(this, &WindowManager::OnWindowAwakenEventHandler);
    Window::OnWindowDestroyed.Subscribe(this, &WindowManager::OnWindowDestroyedEventHandler);
    Window::OnWindowOpenStateUpdated.Subscribe(this, &WindowManager::OnWindowOpenedEventHandler);
}

void WindowManager::OnDestroy() {
    // The events are static and outlive this manager, so each subscription made in Awake is undone
    // here.
    Window::OnWindowAwaken.Unsubscribe(this, &WindowManager::OnWindowAwakenEventHandler);
    Window::OnWindowDestroyed.Unsubscribe(this, &WindowManager::OnWindowDestroyedEventHandler);
    Window::OnWindowOpenStateUpdated.Unsubscribe(this, &WindowManager::OnWindowOpenedEventHandler);
}

std::vector<Window*> WindowManager::GetAllWindows() const {
    std::vector<Window*> out;
    for (const auto& window : allWindows_)
        if (window) out.push_back(window.Get());
    return out;
}

int WindowManager::OpenWindowsCount() const {
    return static_cast<int>(std::count_if(openWindows_.begin(), openWindows_.end(), [](const auto& w) { return bool(w); }));
}

Window* WindowManager::GetFocusedWindow() const {
    for (auto it = openWindows_.rbegin(); it != openWindows_.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

void WindowManager::CloseFocusedWindow() {
    Window* focused = GetFocusedWindow();
    if (focused && focused->IsClosable()) focused->Close(true);
}

void WindowManager::CloseAllOpenWindows() {
    // From a snapshot: a close handler that opens or closes another window changes the stack
    // while we walk it.
    std::vector<Engine::Ref<Window>> snapshot = openWindows_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        Window* window = it->Get();
        // An earlier close in this walk may have closed this window too; it is then skipped.
        if (window && window->IsOpen()) window->Close(true);
    }
}

void WindowManager::OnWindowAwakenEventHandler(Window* window) { allWindows_.emplace_back(window); }

void WindowManager::OnWindowDestroyedEventHandler(Window* window) {
    // Drops entries whose reference has gone empty along with the destroyed window.
    std::erase_if(allWindows_, [window](const auto& w) { return !w || w.Get() == window; });
    RemoveFromOpenWindows(window);
}

void WindowManager::OnWindowOpenedEventHandler(Window* window, bool isOpen, bool /*wasOpen*/) {
    // wasOpen is ignored on purpose of order: opening a window that is already open moves it to
    // the top.
    if (isOpen) AddToOpenWindowsAndFocus(window);
    else RemoveFromOpenWindows(window);
    UpdateBlocker();
}

void WindowManager::AddToOpenWindowsAndFocus(Window* window) {
    // Removing first keeps each window in the stack once and makes the append a move to the top.
    RemoveFromOpenWindows(window);
    openWindows_.emplace_back(window);
    int base = parentCanvas ? parentCanvas->SortingOrder() : 0;
    // Steps of two leave a free order under each window for the blocker: with base 10, three
    // windows get 11, 13 and 15.
    for (std::size_t i = 0; i < openWindows_.size(); ++i)
        if (Window* open = openWindows_[i].Get()) open->SetSortingOrder(base + 1 + 2 * static_cast<int>(i));
}

void WindowManager::RemoveFromOpenWindows(Window* window) {
    // The windows left keep their orders, which still ascend: closing 13 of 11, 13 and 15 leaves
    // 11 and 15.
    std::erase_if(openWindows_, [window](const auto& w) { return !w || w.Get() == window; });
}

void WindowManager::UpdateBlocker() {
    if (!blockerCanvas) return;
    if (Window* focused = GetFocusedWindow()) {
        // With the top window at 15 the blocker goes to 14, above the window at 13, so lower
        // windows are covered as well.
        blockerCanvas->SetSortingOrder(focused->SortingOrder() - 1);
        blockerCanvas->Object()->SetActive(true);
    } else {
        blockerCanvas->Object()->SetActive(false);
    }
}

Engine::SceneObject* WindowManager::InstanceParent() const {
    // Without a parent canvas, new windows are created under the manager's own object.
    return parentCanvas ? parentCanvas->Object() : Object();
}

Engine::RectTransform* WindowManager::RectFor(Window::WindowSize size) const {
    switch (size) {
        case Window::WindowSize::Center: return centerRect.Get();
        case Window::WindowSize::Small: return smallRect.Get();
        case Window::WindowSize::Message: return messageRect.Get();
        case Window::WindowSize::Onboarding: return onboardingRect.Get();
        case Window::WindowSize::TrueFullScreen: return trueFullScreenRect.Get();
        case Window::WindowSize::Variable: return variableScreenRect.Get();
        // Covers FullScreen and any value without a case of its own.
        default: return fullScreenRect.Get();
    }
}

void WindowManager::PlaceBySize(Window* window) {
    // The rect transform keeps its local placement under the new parent.
    if (Engine::RectTransform* rect = RectFor(window->Size)) window->Object()->SetParent(rect->Object());
}

}  // namespace Nimbrel::UI::Views

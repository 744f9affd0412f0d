#pragma once
// The root most window resources start from: a full-screen rect with its own canvas, canvas
// group and backdrop image, carrying the window component with the default fade. Builders
// call it inside their build scope and add the window's content below the returned object.
#include <memory>
#include <string>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Views {

template <class W>
W* CreateFullScreenWindowRoot(const std::string& name, Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    Engine::SceneObject* root = rect->Object();
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>();
    W* window = root->template AddComponent<W>();
    window->animationData = std::make_shared<ViewAnimationDataSO>();
    window->Size = Window::WindowSize::FullScreen;
    return window;
}

}  // namespace Nimbrel::UI::Views

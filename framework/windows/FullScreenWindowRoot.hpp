#pragma once
// The root most window resources start from: a full-screen rect with its own canvas, canvas
// group and backdrop image, carrying the window component with the default fade. Builders
// call it inside their build scope and add the window's content below the returned object.
#include <memory>
#include <string>

#include "framework/screens/ScreenKit.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Views {

template <class W>
W* CreateFullScreenWindowRoot(const std::string& name, Engine::SceneObject* parent) {
    Engine::SceneObject* root =
        Screens::ScreenKit::Panel(parent, name,
                                  {.place = Screens::Placement::Fill(),
                                   .color = Engine::Color::White(),
                                   .canvas = true,
                                   .canvasGroup = true})
            ->Object();
    W* window = root->template AddComponent<W>();
    window->animationData = std::make_shared<ViewAnimationDataSO>();
    window->Size = Window::WindowSize::FullScreen;
    return window;
}

}  // namespace Nimbrel::UI::Views

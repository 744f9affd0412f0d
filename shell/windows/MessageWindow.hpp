#pragma once
// The one window through which every screen tells the user something: a text with an icon of
// its kind (or a running loading indicator, or nothing), and optionally one action button.
// It never closes itself; the user, or the caller, closes it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "shell/windows/MessageType.hpp"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

namespace Orvalis::UI::Windows {

class MessageWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource; the button may be absent.
    Engine::Ref<Engine::Image> titleBarIconImage;
    Engine::Ref<Engine::SceneObject> messageIconHolder;
    Engine::Ref<Engine::Image> messageTypeImage;
    Engine::Ref<Misc::LoadingIndicator> loadingIndicator;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> messageText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> button;
    std::shared_ptr<Engine::Sprite> infoSprite;
    Engine::Color infoSpriteColor{0, 1, 1, 1};
    std::shared_ptr<Engine::Sprite> successSprite;
    Engine::Color successSpriteColor{0, 1, 0, 1};
    std::shared_ptr<Engine::Sprite> warningSprite;
    Engine::Color warningSpriteColor{1, 0.92156863f, 0.015686275f, 1};
    std::shared_ptr<Engine::Sprite> errorSprite;
    Engine::Color errorSpriteColor{1, 0, 0, 1};

    // The fade argument has no effect: the window opens as its Fade setting says. Each call
    // replaces the whole content: text, kind, icon place and button.
    void Open(const std::string& message, MessageType type, bool fade);
    void Open(const std::string& message, MessageType type, MessageIconPosition iconPosition, bool fade);
    void OpenWithButton(const std::string& message, MessageType type, const std::string& buttonText,
                        std::function<void()> onButtonClick, bool fade);
    using Window::Open;

    std::string MessageText() const;

    // Component
    void Awake() override;

private:
    // Shows the kind's icon or the loading indicator; true when an icon is to show.
    bool ShowKind(MessageType type);
    void OnButtonClickEventHandler();

    std::function<void()> onButtonClick;
};

}  // namespace Orvalis::UI::Windows

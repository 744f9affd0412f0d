#pragma once
// One inbox message: its subject as the title, the title, body and date as text, its pictures
// or video, and web and buy buttons for the links the message asks to show. Opening it marks
// the message read; its delete button deletes it and closes the window.
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
class VideoPlayerControl;
namespace Orvalis {
class GifPlayer;
class TextAndImageViewerControl;
}  // namespace Orvalis
namespace Orvalis::Database::Models {
class Message;
}

namespace Orvalis::UI::Windows {

class InboxMessageWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> readButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> deleteButton;
    Engine::Ref<Engine::SceneObject> isReadFlagImage;
    Engine::Ref<TextAndImageViewerControl> scrollView;
    Engine::Ref<GifPlayer> gifPlayer;
    Engine::Ref<Engine::SceneObject> gifPlayerRootGO;
    Engine::Ref<::VideoPlayerControl> _promoVideoPlayerControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _gotoUrlButton;
    Engine::Ref<Engine::SceneObject> _gotoUrlButtonRoot;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _gotoBuyUrlButton;
    Engine::Ref<Engine::SceneObject> _gotoBuyUrlButtonRoot;
    Engine::Ref<Engine::RectTransform> _scrollRect;
    Engine::Ref<Engine::RectTransform> _buttonsRect;

    // The window of the windows controller (loaded on first use); null without one.
    static InboxMessageWindow* Find();
    // An absolute address with the scheme http or https.
    static bool IsWebAddress(const std::string& url);
    // The viewer's text: the centred title, the body and, with ShowDate, the date.
    static std::string MessageText(const Database::Models::Message& message);
    static std::string LinkLabel(bool buy);

    using Window::Open;
    void Open(std::shared_ptr<Database::Models::Message> message, bool fade);
    const std::shared_ptr<Database::Models::Message>& Message() const { return message; }

    void OnGotoUrlButtonClicked();
    void OnBuyButtonClicked();
    void OnReadButtonClickedEventHandler();
    void OnDeleteButtonClickedEventHandler();

    // Component
    void Awake() override;

private:
    void OpenLink(bool buy);
    void ShowSmallPicture();
    void ShowLargePicture();

    std::shared_ptr<Database::Models::Message> message;
};

}  // namespace Orvalis::UI::Windows

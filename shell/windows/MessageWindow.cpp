/*
 * Shows a message with an icon or loading indicator and an optional button, reusing one window.
 * Both ways of opening call Window::Open, then ShowKind to pick the icon, and then set the text
 * and the icon's place. The button has a single listener that runs whatever onButtonClick holds,
 * so each opening swaps the action instead of adding listeners.
 */
#include "shell/windows/MessageWindow.hpp"

#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"

namespace Orvalis::UI::Windows {

namespace {
// Accepts null, so the optional parts of the window need no check at each call.
void SetShown(Engine::Component* component, bool shown) {
    if (component) component->Object()->SetActive(shown);
}
}  // namespace

void MessageWindow::Awake() {
    Window::Awake();
    SetShown(titleBarIconImage.Get(), false);
    SetShown(messageTypeImage.Get(), false);
    if (loadingIndicator) loadingIndicator->Show(false);
    if (messageText) messageText->SetText("");
    if (messageIconHolder) messageIconHolder->SetActive(false);
    if (button) {
        SetShown(button.Get(), false);
        Engine::Ref<MessageWindow> self(this);
        // The listener is added once, here, and checks its reference to the window before calling
        // into it.
        button->OnClick().AddListener(this, [self] {
            if (self) self->OnButtonClickEventHandler();
        });
    }
}

// Without a given place the icon goes beside the text.
void MessageWindow::Open(const std::string& message, MessageType type, bool fade) {
    Open(message, type, MessageIconPosition::Workspace, fade);
}

void MessageWindow::Open(const std::string& message, MessageType type, MessageIconPosition iconPosition, bool fade) {
    // The content is filled in after this call. Awake blanks the text, icons and button, so
    // anything set before Awake has run would be lost.
    Window::Open(fade);
    if (button) {
        SetShown(button.Get(), false);
        button->SetText("");
        // Drops the action of an earlier OpenWithButton, so it is not kept for a message that has
        // no button.
        onButtonClick = nullptr;
    }
    bool hasIcon = ShowKind(type);
    if (messageText) messageText->SetText(message);
    // The two icon places exclude each other: a Warning in TitleBar turns the holder off and the
    // title-bar image on, and in Workspace the reverse.
    if (iconPosition == MessageIconPosition::TitleBar) {
        if (messageIconHolder) messageIconHolder->SetActive(false);
        SetShown(titleBarIconImage.Get(), hasIcon);
    } else {
        if (messageIconHolder) messageIconHolder->SetActive(hasIcon);
        SetShown(titleBarIconImage.Get(), false);
    }
}

void MessageWindow::OpenWithButton(const std::string& message, MessageType type, const std::string& buttonText,
                                   std::function<void()> onClick, bool fade) {
    Window::Open(fade);
    // Without a button the message still opens, and the text and action for it are ignored.
    if (button) {
        SetShown(button.Get(), true);
        button->SetText(buttonText);
        onButtonClick = std::move(onClick);
    }
    bool hasIcon = ShowKind(type);
    if (messageText) messageText->SetText(message);
    if (messageIconHolder) messageIconHolder->SetActive(hasIcon);
    SetShown(titleBarIconImage.Get(), false);
}

// Sets the image and the loading indicator so that at most one of them is shown; the caller uses
// the result to show or hide the icon's place.
bool MessageWindow::ShowKind(MessageType type) {
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Color color;
    switch (type) {
        case MessageType::Info: sprite = infoSprite, color = infoSpriteColor; break;
        case MessageType::Success: sprite = successSprite, color = successSpriteColor; break;
        case MessageType::Warning: sprite = warningSprite, color = warningSpriteColor; break;
        case MessageType::Error: sprite = errorSprite, color = errorSpriteColor; break;
        case MessageType::Loading:
            SetShown(messageTypeImage.Get(), false);
            if (loadingIndicator) loadingIndicator->Show(true);
            // Loading counts as having an icon although the image is hidden, so Open turns the
            // holder on in the Workspace place.
            return true;
        // Unspecified, and any number outside the enum, shows neither image nor indicator.
        default:
            SetShown(messageTypeImage.Get(), false);
            if (loadingIndicator) loadingIndicator->Show(false);
            return false;
    }
    SetShown(messageTypeImage.Get(), true);
    if (loadingIndicator) loadingIndicator->Show(false);
    if (messageTypeImage) {
        messageTypeImage->SetSprite(sprite);
        messageTypeImage->SetColor(color);
    }
    return true;
}

std::string MessageWindow::MessageText() const { return messageText ? messageText->Text() : std::string(); }

void MessageWindow::OnButtonClickEventHandler() {
    // Copied first: the action may open the window again with another one.
    auto action = onButtonClick;
    if (action) action();
}

}  // namespace Orvalis::UI::Windows

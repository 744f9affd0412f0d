/*
 * Shows one inbox message with its text, pictures, video and link buttons, and lets the user
 * change its read and deleted state. The same window is opened for one message after another, so
 * Open first undoes what the previous one left: picture subscriptions, link listeners and visible
 * parts. It then marks the message read, which may run handlers that call Open again, and fills
 * the view after that. Pictures not yet loaded are added later by events of the message.
 */
#include "userdata/inbox/InboxMessageWindow.hpp"

#include <algorithm>
#include <cctype>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "data/models/Message.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Application.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::UI::Windows {

namespace {

// Empty text counts as blank too, since all_of is true on an empty range. The character is taken
// as unsigned because isspace is undefined for most negative values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

void Show(const Engine::Ref<Engine::SceneObject>& object, bool show) {
    if (auto* o = object.Get()) o->SetActive(show);
}

}  // namespace

InboxMessageWindow* InboxMessageWindow::Find() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<InboxMessageWindow>() : nullptr;
}

bool InboxMessageWindow::IsWebAddress(const std::string& url) {
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) same = false;
        // An absolute address names its host right after the scheme.
        if (same && url.find_first_of("/?# \t", scheme.size()) != scheme.size()) return true;
    }
    return false;
}

std::string InboxMessageWindow::MessageText(const Database::Models::Message& message) {
    std::string text;
    if (!message.Title.empty()) text += "<align=\"center\"><size=125%>" + message.Title + "</size></align>\n\n";
    if (!message.Body.empty()) text += message.Body;
    if (message.ShowDate) text += "\n\n" + message.DateFromUtc.ToString("dd.MM.yyyy");
    return text;
}

// Croatian is also the fallback when there is no localization controller; any other locale gets
// English.
std::string InboxMessageWindow::LinkLabel(bool buy) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    bool croatian = !localization || localization->CurrentLocale() == ApplicationManagement::Locale::HR;
    if (buy) return croatian ? "Kupi" : "Buy";
    return croatian ? "Web stranica" : "Web page";
}

void InboxMessageWindow::Awake() {
    Window::Awake();
    if (auto* button = deleteButton.Get())
        button->OnClick().AddListener(this, [this] { OnDeleteButtonClickedEventHandler(); });
    if (!GetModule()) {
        if (auto* header = Header())
            if (auto* close = header->CloseButton()) close->SetBackgroundColor(InboxWindow::ROOT_COLOR);
        if (auto* button = deleteButton.Get()) button->SetBackgroundColor(InboxWindow::ROOT_COLOR);
        if (auto* viewer = scrollView.Get()) viewer->SetColor(InboxWindow::ROOT_COLOR);
    }
}

void InboxMessageWindow::Open(std::shared_ptr<Database::Models::Message> shown, bool fade) {
    Window::Open(fade);
    // Must happen before the pointer is replaced, or pictures of the previous message would go on
    // reporting to this window.
    if (message) {
        message->OnImageReady.UnsubscribeAll(this);
        message->OnSmallImageReady.UnsubscribeAll(this);
    }
    message = std::move(shown);
    auto* viewer = scrollView.Get();
    if (viewer) viewer->Init();
    // Listeners are added again further down; without this, a button shown for a third message in
    // a row would open its link three times on one click.
    for (auto* button : {_gotoUrlButton.Get(), _gotoBuyUrlButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
    Show(_gotoUrlButtonRoot, false);
    Show(_gotoBuyUrlButtonRoot, false);
    Show(gifPlayerRootGO, false);
    if (auto* player = _promoVideoPlayerControl.Get()) player->Object()->SetActive(false);
    auto* header = Header();
    if (!message) {
        if (header) header->SetTitleText("");
        return;
    }
    if (header) header->SetTitleText(message->Subject);
    // Kept alive across the state change, whose handlers may drop other holders.
    std::shared_ptr<Database::Models::Message> opened = message;
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get())
        states->UpdateMessageReadState(opened->Id, true, opened->Subject, opened.get());
    if (message != opened) return;  // a handler opened another message meanwhile

    if (viewer) {
        viewer->Assign(message, 0);
        std::string text = MessageText(*message);
        // When there is no title, body or date to show, the viewer keeps what Assign gave it.
        if (!text.empty()) viewer->OverrideSetText(text);
    }
    if (message->DisplayWebPageUrl && IsWebAddress(message->WebPageUrl)) {
        Show(_gotoUrlButtonRoot, true);
        if (auto* root = _gotoUrlButtonRoot.Get()) root->SetAsLastSibling();
        if (auto* button = _gotoUrlButton.Get()) {
            button->SetText(LinkLabel(false));
            button->OnClick().AddListener(this, [this] { OnGotoUrlButtonClicked(); });
        }
    }
    if (message->DisplayBuyPageUrl && IsWebAddress(message->BuyPageUrl)) {
        Show(_gotoBuyUrlButtonRoot, true);
        if (auto* root = _gotoBuyUrlButtonRoot.Get()) root->SetAsLastSibling();
        if (auto* button = _gotoBuyUrlButton.Get()) {
            button->SetText(LinkLabel(true));
            button->OnClick().AddListener(this, [this] { OnBuyButtonClicked(); });
        }
    }
    // Buttons were just shown or hidden, so the layout is rebuilt now: the next line reads the
    // strip's height and uses it as the lower offset of the scroll area.
    if (auto* strip = _buttonsRect.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(strip);
        if (auto* area = _scrollRect.Get()) area->SetOffsetMin({area->OffsetMin().x, strip->GetRect().height});
    }

    if (auto* player = gifPlayer.Get()) player->Clear();
    if (message->ImagesCount > 0) {
        // A raw pointer for comparison alone, not followed. A shared pointer held in the handler
        // would let the message keep itself alive through its own event.
        const Database::Models::Message* bound = message.get();
        if (message->SmallImage) ShowSmallPicture();
        else
            message->OnSmallImageReady.Subscribe(this, [this, bound](int) {
                if (message.get() == bound) ShowSmallPicture();
            });
    }
    // Waits just when the large picture is missing but has a path. A message with a video alone
    // has nothing to wait for and goes straight to ShowLargePicture.
    if (!message->Image && message->Image1Path && !message->Image1Path->empty()) {
        const Database::Models::Message* bound = message.get();
        message->OnImageReady.Subscribe(this, [this, bound](int) {
            if (message.get() == bound) ShowLargePicture();
        });
    } else {
        ShowLargePicture();
    }
}

void InboxMessageWindow::ShowSmallPicture() {
    if (!message || !message->SmallImage) return;
    Show(gifPlayerRootGO, true);
    if (auto* player = gifPlayer.Get())
        player->AssignSprites(message->SmallImage, message->ImageSmallPath.value_or(""), 1);
}

void InboxMessageWindow::ShowLargePicture() {
    auto* player = _promoVideoPlayerControl.Get();
    if (!player || !message) return;
    // Open also calls this for messages with neither picture nor video; the player then stays
    // hidden, as Open left it.
    if (!message->Image && message->VideoPath.empty()) return;
    player->Object()->SetActive(true);
    player->Initialize(message->Image, message->VideoPath);
    if (message->Image) {
        Engine::Vector2 size = message->Image->Size();
        if (auto* rect = Engine::RectTransform::Of(player->Object()); rect && size.x > 0) {
            // The height follows the picture's proportions: in a player 400 wide, an 800 by 600
            // picture gives 400 * 600 / 800 = 300. The check above keeps a zero width from
            // becoming the divisor.
            const float width = rect->GetRect().width;
            rect->SetSizeDelta({rect->SizeDelta().x, width * size.y / size.x});
        }
    }
}

void InboxMessageWindow::OpenLink(bool buy) {
    if (!message) return;
    const std::string& url = buy ? message->BuyPageUrl : message->WebPageUrl;
    if (Blank(url)) return;
    EventLogging::AnalyticsEvent::Log(
        "message_inbox", "message_window_goto_url", "[" + message->Subject + "]",
        {.clientId = message->ClientId, .messageId = message->Id, .messageSubject = message->Subject});
    Engine::Application::OpenURL(url);
}

void InboxMessageWindow::OnGotoUrlButtonClicked() { OpenLink(false); }
void InboxMessageWindow::OnBuyButtonClicked() { OpenLink(true); }

void InboxMessageWindow::OnReadButtonClickedEventHandler() {
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    if (!states || !message) return;
    User::MessageState state;
    // Flips the stored flag; no entry means unread, so the result is read. Open has normally
    // marked the message read already, and the first press then makes it unread again.
    const bool isRead = states->TryGetMessageState(message->Id, state) ? !state.IsRead : true;
    // Holds the message through the update, whose handlers may open another one in this window
    // while the subject is still passed by reference.
    std::shared_ptr<Database::Models::Message> shown = message;
    states->UpdateMessageReadState(shown->Id, isRead, shown->Subject, shown.get());
}

void InboxMessageWindow::OnDeleteButtonClickedEventHandler() {
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    if (states && message) {
        User::MessageState state;
        // Also a toggle: for a message already deleted, the button takes the deletion back.
        const bool isDeleted = states->TryGetMessageState(message->Id, state) ? !state.IsDeleted : true;
        std::shared_ptr<Database::Models::Message> shown = message;
        states->UpdateMessageDeletedState(shown->Id, isDeleted, shown->Subject, shown.get());
    }
    // Closes the window even when there was no message or state manager to update.
    Close(true);
}

}  // namespace Orvalis::UI::Windows

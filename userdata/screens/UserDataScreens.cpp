/*
 * Builds the inbox list window, the message window and the message row in code, as trees of scene
 * objects, and stores the created parts in the fields of the window or row component that works
 * with them. RegisterUserDataScreens ties each builder to a resource path, and the inbox window
 * fetches its row template back through one of those paths. AddToMainScene is the other entry
 * point: it queues callbacks that create the favourites, notification, push, location and user
 * data components once a scene context is handed to them. The builders hold no state between
 * calls; what links a tree to its behaviour is the set of fields assigned here.
 */
#include "userdata/screens/UserDataScreens.hpp"

#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/RectSwipeControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/screens/StyleSheet.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/inbox/MessageControl.hpp"
#include "userdata/inbox/UnreadMessagesIndicator.hpp"
#include "userdata/location/UserDataLocationServiceController.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/notifications/NotificationsManager.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace Orvalis::UserData {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;

// Used to register the row's builder, to load the template and to tell the window its path, so the
// three cannot drift apart.
constexpr const char* MESSAGE_CONTROL_PATH = "Controls/MessageControl";
constexpr float ROW_HEIGHT = 220;
// Width of each of the two buttons behind a row. Their offsets are computed from it, so changing
// it moves both and keeps them side by side.
constexpr float SWIPE_BUTTON_WIDTH = 220;
// Shared by the row's delete button and the unread counter's badge; changing it recolours both.
constexpr Engine::Color DELETE_COLOR{0.85f, 0.2f, 0.2f, 1};
constexpr Engine::Color UNREAD_MARK_COLOR{0.2f, 0.45f, 0.85f, 1};

// Attaches both language versions to a text, leaving the choice between them to the LocaleText
// component. A null text is ignored, so callers can pass a button's text without checking that it
// has one.
void Localize(Engine::Text* text, const std::string& hr, const std::string& en) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = text;
    localized->hr = hr;
    localized->en = en;
}

// The button is first built with the hr caption, then Localize attaches both captions to its text.
// The style must therefore include a label for the caption to have somewhere to go.
Nimbrel::UI::Controls::ButtonControl* LocalizedButton(Engine::SceneObject* parent, const std::string& name,
                                                      const Nimbrel::UI::Screens::ButtonStyle& style,
                                                      const std::string& hr, const std::string& en) {
    auto* button = Kit::Button(parent, name, style, hr);
    Localize(button->text.Get(), hr, en);
    return button;
}

// The WindowHeader component goes on the window's root while the title and close button are laid
// out inside the bar. The title is created without text and handed back, so that the caller can
// localize it, as the inbox does, or leave it to be filled later.
Nimbrel::UI::Controls::TextControl* BuildTitleBar(Engine::SceneObject* root, Engine::SceneObject* bar) {
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      "\xC3\x97");
    return header->titleText.Get();
}

// Builds one inbox row in two layers: the swipe buttons stay fixed at the right edge, and
// everything else hangs under the "Swipe" node, which moves over them. Anything that should travel
// with the swipe must be a child of that node.
Engine::SceneObject* BuildMessageControl(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* rootRect = Kit::Node(parent, "MessageControl", {}, Cell::Size(-1, ROW_HEIGHT));
    Engine::SceneObject* root = rootRect->Object();
    auto* row = root->AddComponent<UI::Controls::MessageControl>();
    row->_backgroundReadColor = {0.93f, 0.93f, 0.93f, 1};

    // Under the moving part: the unread and delete buttons a left swipe uncovers.
    Engine::SceneObject* actions = Kit::Node(root, "SwipeButtons", Placement::Fill())->Object();
    // Anchored to the right edge and shifted left by half its width: centred at -110, it covers
    // the last 220 units of the row.
    row->_deleteButton = LocalizedButton(
        actions, "DeleteButton",
        {.place = Placement::At({1, 0.5f}, {SWIPE_BUTTON_WIDTH, ROW_HEIGHT}, {-SWIPE_BUTTON_WIDTH / 2, 0}),
         .background = DELETE_COLOR,
         .label = S::BUTTON.Coloured(S::PANEL),
         .applyAppearanceChanges = false},
        "Obri\xC5\xA1i", "Delete");
    // One and a half widths from the right edge: centred at -330, it covers -440 to -220 and so
    // ends where the delete button begins. In the caption, a \x escape takes in every hex digit
    // that follows; the "i" ends it here, but a letter from a to f in that place would be
    // swallowed and the literal would have to be split.
    row->_unreadButton = LocalizedButton(
        actions, "UnreadButton",
        {.place = Placement::At({1, 0.5f}, {SWIPE_BUTTON_WIDTH, ROW_HEIGHT}, {-SWIPE_BUTTON_WIDTH * 1.5f, 0}),
         .background = S::ACCENT,
         .label = S::BUTTON.Coloured(S::PANEL),
         .applyAppearanceChanges = false},
        "Nepro\xC4\x8Ditano", "Unread");

    // Created after the swipe buttons so that it lies over them until it is moved aside.
    Engine::RectTransform* moving = Kit::Node(root, "Swipe", Placement::Fill());
    row->rect = moving;
    row->backgroundImage = moving->Object()->AddComponent<Engine::Image>();
    // The background shares its object with the swipe control and fills the row, so as a raycast
    // target it gives the control a surface to be touched on across the whole row.
    row->backgroundImage->SetRaycastTarget(true);
    auto* swipe = moving->Object()->AddComponent<UI::Controls::RectSwipeControl>();
    swipe->_swipeControlType = UI::Controls::SwipeControlType::Horizontal;
    row->swipeControl = swipe;
    // Fills the moving part without a visible background or label, making the row itself the
    // button. It is added before the toggle and the other content, which therefore lie over it;
    // moving it to the end would put it on top of the toggle.
    row->openMessageButton = Kit::Button(moving->Object(), "OpenMessageButton",
                                         {.place = Placement::Fill(), .background = S::CLEAR, .label = std::nullopt,
                                          .applyAppearanceChanges = false});

    // The 110-wide area is centred at 70 and so spans 15 to 125 from the left. The picture, 160
    // wide and centred at 220, follows from 140 to 300. The row keeps the area as well as the
    // toggle, so both can be handled together.
    Engine::SceneObject* toggleArea =
        Kit::Node(moving->Object(), "SelectToggleArea", Placement::At({0, 0.5f}, {110, 110}, {70, 0}))->Object();
    row->selectToggle = Kit::Toggle(toggleArea, "SelectToggle",
                                    {.place = Placement::Fill(), .background = S::LIGHT_BUTTON, .label = std::nullopt});
    row->selectToggleArea = toggleArea;

    Engine::SceneObject* picture =
        Kit::Node(moving->Object(), "SmallPicture", Placement::At({0, 0.5f}, {160, 160}, {220, 0}))->Object();
    row->gifPlayer = picture->AddComponent<GifPlayer>();
    row->gifPlayer->image = Kit::Image(picture, "Image", {.place = Placement::Fill(), .preserveAspect = true});

    // Subject and text, right of the picture; its right edge leaves room for the unread mark.
    Engine::RectTransform* group = Kit::Node(moving->Object(), "Group1", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The left inset of 320 starts the texts 20 units after the picture's right edge at 300.
    // Moving or resizing the picture means changing this number too.
    group->SetOffsetMin({320, 20});
    group->SetOffsetMax({-200, -20});
    row->_group1Rect = group;
    row->subjectText = Kit::Label(group->Object(), "Subject",
                                  {.place = Placement::Span({0, 0.55f}, {1, 1}), .text = S::BODY});
    row->messageText = Kit::Label(group->Object(), "Text",
                                  {.place = Placement::Span({0, 0}, {1, 0.55f}),
                                   .text = TextStyle{32, Engine::FontStyle::Normal, Engine::TextAnchor::UpperLeft, S::INK}});
    row->dateText = Kit::Label(moving->Object(), "Date",
                               {.place = Placement::At({1, 1}, {200, 60}, {-120, -50}),
                                .text = TextStyle{30, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleRight, S::INK}});
    // Despite the field's name, this is the mark for an unread message. It is 30 wide and centred
    // 50 from the right edge, so it takes up 35 to 65 of the 200 units that the text group leaves
    // free. The row gets the scene object, not the image, so it can switch the whole mark on and
    // off.
    row->isReadFlagImage =
        Kit::Image(moving->Object(), "UnreadMark", {.place = Placement::At({1, 0.5f}, {30, 30}, {-50, -20}),
                                                    .color = UNREAD_MARK_COLOR})
            ->Object();
    return root;
}

// Builds the inbox list window: a header bar with title, close and delete buttons, and below it a
// body holding the select-all strip and the scrolling list. No rows are made here; the window
// receives a template and its path instead.
Engine::SceneObject* BuildInboxWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::InboxWindow>("InboxWindow", parent);
    Engine::SceneObject* root = window->Object();

    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::BUTTON_HEIGHT),
                                         .padding = {S::PADDING, S::PADDING, 0, 0},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    Localize(BuildTitleBar(root, bar)->text.Get(), "Poruke", "Inbox");
    // A check-box glyph (the app's font has no waste-bin), and in selection mode the caption.
    window->deleteSelectedButton = Kit::Button(bar, "DeleteSelectedButton",
                                               {.cell = Cell::Size(300, S::BUTTON_HEIGHT), .background = S::CLEAR, .label = std::nullopt});
    Kit::Label(window->deleteSelectedButton->Object(), "Glyph",
               {.place = Placement::At({0, 0.5f}, {90, S::BUTTON_HEIGHT}, {45, 0}), .text = S::GLYPH}, "\xE2\x98\x91");
    // Stretched over the 300-wide button but 90 narrower and shifted right by 45, so it runs from
    // 90 to 300, starting where the 90-wide glyph box ends.
    Engine::Text* deleteCaption = Kit::Label(window->deleteSelectedButton->Object(), "DeleteCaption",
                                             {.place = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-90, 0}, {45, 0}}, .text = S::BUTTON},
                                             "Obri\xC5\xA1i");
    Localize(deleteCaption, "Obri\xC5\xA1i", "Delete");
    // The caption's object is handed over separately from the button, so that the caption can be
    // hidden while the glyph stays.
    window->deleteButtonTextGO = deleteCaption->Object();

    // Below the header: in selection mode the strip with select-all over the list, else the list
    // alone (the window moves the list's top edge within this body).
    Engine::RectTransform* body = Kit::Node(root, "Body", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Lowers the body's top edge by the header's height. Both use S::BUTTON_HEIGHT and have to
    // change together, or the list would slide under the header or leave a gap.
    body->SetOffsetMax({0, -S::BUTTON_HEIGHT});
    Engine::RectTransform* strip = Kit::Panel(body->Object(), "DeleteHeader",
                                              {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}},
                                               .color = S::LIGHT_BUTTON});
    window->_deleteHeaderPanelRect = strip;
    // Centred at the padding plus half of its own 100 width, which puts its left edge exactly at
    // the padding.
    window->selectAllToggle = Kit::Toggle(strip->Object(), "SelectAllToggle",
                                          {.place = Placement::At({0, 0.5f}, {100, 100}, {S::PADDING + 50.f, 0})},
                                          "");
    // With its pivot on the left, it starts at 220 and is 220 narrower than the strip, so it ends
    // at the strip's right edge. It is given no text here; what it shows comes from the LocaleText
    // added next.
    Engine::Text* selectCaption = Kit::Label(strip->Object(), "SelectAllCaption",
                                             {.place = {{0, 0}, {1, 1}, {0, 0.5f}, {-220, 0}, {220, 0}}, .text = S::BODY});
    Localize(selectCaption, "Odaberi sve", "Select all");
    window->_deleteSelectedTextGO = selectCaption->Object();

    // Starts out filling the whole body, the strip's 120 units included, which is the layout
    // outside selection mode.
    Engine::RectTransform* panel = Kit::Node(body->Object(), "ListPanel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    window->_scrollViewPanelRect = panel;
    Engine::ScrollRect* scroll = Kit::ScrollColumn(panel->Object(), "ScrollView",
                                                   {.place = Placement::Fill(), .gap = 4, .mask = true});
    window->scrollView = scroll;
    window->scrollViewBackground = scroll->Object()->AddComponent<Engine::Image>();
    window->scrollViewBackground->SetColor(S::MENU_BACKGROUND);
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    // Goes through the path that RegisterUserDataScreens ties to BuildMessageControl, so that
    // registration has to be in place before an inbox window is built.
    window->messageControlTemplate = Engine::Resources::Load<UI::Controls::MessageControl>(MESSAGE_CONTROL_PATH);
    window->messageControlResourcePath = MESSAGE_CONTROL_PATH;
    return root;
}

// Puts the control and its player on the given object and lays a still image and a video surface
// over the same area, the video last. Playback does not begin by itself, and once started the
// video loops.
VideoPlayerControl* AddVideoPlayerControl(Engine::SceneObject* root) {
    auto* control = root->AddComponent<VideoPlayerControl>();
    auto* player = root->AddComponent<Engine::VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetLooping(true);
    control->_videoPlayer = player;
    control->_imageDisplay = Kit::Image(root, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    control->_videoPlayerDisplay = Kit::Node(root, "Video", Placement::Fill())->Object()->AddComponent<Engine::RawImage>();
    return control;
}

// Builds the window for a single message: header with delete button, a scrolling column of
// picture, description image, text and promotional media, and a row of link buttons at the bottom.
// Parts that not every message has are created inactive, and the window gets their objects to
// switch on.
Engine::SceneObject* BuildInboxMessageWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window =
        Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::InboxMessageWindow>("InboxMessageWindow", parent);
    Engine::SceneObject* root = window->Object();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::BUTTON_HEIGHT),
                                         .padding = {S::PADDING, S::PADDING, 0, 0},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    // The returned title is left without a LocaleText here, unlike the inbox title, since a fixed
    // caption would compete with text set for the message.
    BuildTitleBar(root, bar);
    window->deleteButton = LocalizedButton(bar, "DeleteButton",
                                           {.cell = Cell::Size(220, S::BUTTON_HEIGHT - 20),
                                            .background = S::ACCENT,
                                            .label = S::BUTTON.Coloured(S::PANEL)},
                                           "Obri\xC5\xA1i", "Delete");

    Engine::RectTransform* area = Kit::Node(root, "TextArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area->SetOffsetMax({0, -S::BUTTON_HEIGHT});
    // Despite its name, this field holds the rectangle around the scrolling area, not the
    // ScrollRect. It starts out reaching the window's bottom edge; the link row's rectangle is
    // handed over as well, so the window can fit the two together.
    window->_scrollRect = area;
    Engine::ScrollRect* scroll = Kit::ScrollColumn(area->Object(), "Body",
                                                   {.place = Placement::Fill(),
                                                    .padding = {S::PADDING, S::PADDING, 24, 24},
                                                    .gap = S::GAP,
                                                    .mask = true});
    Engine::SceneObject* content = scroll->Content()->Object();
    // The viewer sits on the scroll view's own object, while the image and text it controls are
    // children of the scrolled content.
    auto* viewer = scroll->Object()->AddComponent<TextAndImageViewerControl>();
    viewer->scrollRect = scroll;
    Engine::SceneObject* small = Kit::Node(content, "SmallPicture", {}, Cell::Size(-1, 200))->Object();
    window->gifPlayer = small->AddComponent<GifPlayer>();
    window->gifPlayer->image = Kit::Image(small, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    window->gifPlayerRootGO = small;
    // Hidden through the picture's own object, which is also what gifPlayerRootGO refers to, so
    // switching that object back on brings the player and its image with it.
    small->SetActive(false);
    Engine::SceneObject* picture = Kit::Node(content, "DescriptionImage", {}, Cell::Size(-1, 330))->Object();
    viewer->imageControl = picture->AddComponent<GifPlayer>();
    viewer->imageControl->image = Kit::Image(picture, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    viewer->textControl = Kit::TextLabel(content, "Text", {.cell = Cell::Size(-1, 900), .text = S::MESSAGE});
    // The video part sits in the scrolled content after the text, and its object is hidden until a
    // message needs it.
    Engine::SceneObject* media = Kit::Node(content, "PromoMedia", {}, Cell::Size(-1, 600))->Object();
    window->_promoVideoPlayerControl = AddVideoPlayerControl(media);
    media->SetActive(false);
    window->scrollView = viewer;

    Engine::RectTransform* buttons = Engine::RectTransform::Of(Kit::Row(root, "LinkButtons",
                                              {.place = Placement::Bottom(S::BUTTON_HEIGHT + 2 * S::GAP),
                                               .padding = {S::PADDING, S::PADDING, 24, 24},
                                               .gap = S::GAP})
                                         ->Object());
    window->_buttonsRect = buttons;
    // Makes the plain link first and the purchase link second, which is also their order in the
    // row. The flag picks the node name, the caption and the pair of window fields, so the two
    // buttons otherwise stay identical.
    for (bool buy : {false, true}) {
        Engine::SceneObject* holder =
            Kit::Node(buttons->Object(), buy ? "BuyUrl" : "GotoUrl", {}, Cell::Wide(S::BUTTON_HEIGHT))->Object();
        auto* button = Kit::Button(holder, "Button",
                                   {.place = Placement::Fill(), .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL)},
                                   UI::Windows::InboxMessageWindow::LinkLabel(buy));
        // The holder is the row's cell, and the button only fills it. Hiding the holder rather
        // than the button removes the cell as a whole, so a single link is not left beside an
        // empty place.
        holder->SetActive(false);
        (buy ? window->_gotoBuyUrlButtonRoot : window->_gotoUrlButtonRoot) = holder;
        (buy ? window->_gotoBuyUrlButton : window->_gotoUrlButton) = button;
    }
    return root;
}

}  // namespace

// Only adds callbacks to the two lists; nothing is created until they are run with a context. They
// capture nothing, so they do not depend on `parts` staying alive.
void AddToMainScene(MainSceneParts& parts) {
    // Both components share the settings object instead of getting objects of their own, unlike
    // the services below.
    parts.saveables.push_back([](MainSceneContext& context) {
        context.settingsObject->AddComponent<User::ApplicationFavoritesManager>();
        context.settingsObject->AddComponent<User::Management::Notifications::NotificationsManager>();
    });
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject::Create("FirebaseCloudMessaging", context.servicesObject)
            ->AddComponent<FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton>();
        auto* location = Engine::SceneObject::Create("LocationService", context.servicesObject);
        // The device source lives on its own object, woken only when the service starts.
        auto* maps = Engine::SceneObject::Create("Maps", location);
        // Switched off before the location component is added, so that the component arrives on an
        // inactive object. Adding it first would let it wake at once.
        maps->SetActive(false);
        // The controller sits on the parent, which stays active, and holds both the child object
        // and its location component. It could not wake the child if it lived on the inactive
        // object itself.
        auto* controller = location->AddComponent<UserDataLocationServiceController>();
        controller->mapsRootGO = maps;
        controller->locationService = maps->AddComponent<Engine::LocationService>();
        Engine::SceneObject::Create("UserDataManager", context.servicesObject)->AddComponent<UserDataManagerSingleton>();
    });
}

// Adds the unread counter to an existing button and returns its component. The holder ignores the
// button's layout, so it neither shifts the button's content nor is shifted by it.
UI::Controls::UnreadMessagesIndicator* AddUnreadMessagesIndicator(Engine::SceneObject* button) {
    Engine::BuildScope scope;
    // Over the button whatever lays out its content.
    Engine::SceneObject* holder =
        Kit::Node(button, "UnreadMessagesIndicator", Placement::Fill(), {.ignoreLayout = true})->Object();
    auto* indicator = holder->AddComponent<UI::Controls::UnreadMessagesIndicator>();
    // Centred 16 units in from the top right corner and 64 wide, so it reaches 16 units beyond the
    // button on both the top and the right side.
    Engine::Image* badge =
        Kit::Image(holder, "Badge", {.place = Placement::At({1, 1}, {64, 64}, {-16, -16}), .color = DELETE_COLOR});
    indicator->backgroundImage = badge->Object();
    indicator->counterText = Kit::Label(badge->Object(), "Counter",
                                        {.place = Placement::Fill(),
                                         .text = TextStyle{34, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL}});
    // Only the badge is hidden, and the counter with it as its child. The indicator component is
    // on the holder, which stays active, so it can show the badge again.
    badge->Object()->SetActive(false);
    return indicator;
}

// Has to run before one of these screens is asked for by path. It registers builders and does not
// keep any built screen.
void RegisterUserDataScreens() {
    Engine::Resources::RegisterScreen("Windows/InboxWindow", BuildInboxWindow);
    Engine::Resources::RegisterScreen("Windows/InboxMessageWindow", BuildInboxMessageWindow);
    Engine::Resources::RegisterScreen(MESSAGE_CONTROL_PATH, BuildMessageControl);
    // Hands the menu screen a function for decorating its inbox button, so the menu need not know
    // the indicator's type; the returned component is dropped because the scene object holds it.
    SetInboxButtonBadge([](Engine::SceneObject* button) { AddUnreadMessagesIndicator(button); });
}

}  // namespace Orvalis::UserData

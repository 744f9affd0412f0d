/*
 * Builds the profile and settings view as one tree of UI nodes and stores its parts in the view
 * object. BuildProfileView lays a background and a scrolling column under the view's root, then
 * fills the column from top to bottom: account card, title, setting buttons, version line.
 * Creation order is therefore display order. SettingButton gives each label its Croatian and
 * English wording and adds it to one FontSizeUpdater on the root, so that updater has to exist
 * before the first button. No tap handlers are attached here.
 */
#include "modules/promotions/screens/ProfileScreen.hpp"

#include <string>

#include "account/controls/AccountControl.hpp"
#include "account/controls/AccountProfileImageControl.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/settings/FontSizeUpdater.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;

// Small grey centred text for the version line at the foot of the column.
constexpr TextStyle NOTE{34, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleCenter, {0.45f, 0.45f, 0.45f, 1}};

// Makes one row of the settings column. The button is built without a caption: its wording comes
// from a LocaleText on the label that holds both languages, and the label joins `sizes` to follow
// the chosen text size. The caller stores the returned button in the matching field of the view.
ButtonControl* SettingButton(Engine::SceneObject* parent, const std::string& name, const char* hr, const char* en,
                             FontSizeUpdater& sizes) {
    auto* button = Kit::Button(parent, name,
                               {.cell = Cell::Size(-1, S::BUTTON_HEIGHT + 20),
                                .background = S::LIGHT_BUTTON,
                                .label = S::BODY,
                                .row = true,
                                .padding = {S::PADDING, S::PADDING, 8, 8},
                                .applyAppearanceChanges = false});
    // Both additions need the label, so a button without one is returned as it is, untranslated
    // and outside the size list.
    if (Engine::Text* label = button->text.Get()) {
        auto* localized = label->Object()->AddComponent<ApplicationManagement::LocaleText>();
        localized->text = label;
        localized->hr = hr;
        localized->en = en;
        sizes.textComponents.emplace_back(label);
    }
    return button;
}

// The user's picture and name at the top; a tap on the name opens the account window.
void BuildAccountCard(Engine::SceneObject* column) {
    // The height is the picture plus the padding: 172 + 24 + 24 = 220. Change one of these numbers
    // and the others have to follow.
    Engine::SceneObject* card = Kit::Row(column, "Account",
                                         {.cell = Cell::Size(-1, 220),
                                          .padding = {24, 24, 24, 24},
                                          .gap = S::GAP,
                                          .alignment = Engine::TextAnchor::MiddleLeft,
                                          .expandWidth = false,
                                          .color = S::PANEL})
                                    ->Object();
    Engine::RectTransform* frame = Kit::Node(card, "Picture", {}, Cell::Size(172, 172));
    auto* picture = frame->Object()->AddComponent<ApplicationManagement::AccountProfileImageControl>();
    // The mask sits between frame and image: the aspect ratio fitter may make the image larger
    // than the square frame, and the mask cuts off what sticks out.
    Engine::RectTransform* mask = Kit::Node(frame->Object(), "Mask", Placement::Fill());
    mask->Object()->AddComponent<Engine::RectMask2D>();
    Engine::Image* image = Kit::Image(mask->Object(), "Image", {.place = Placement::Fill(), .preserveAspect = true});
    // The control gets the mask node, not the image, as its root, so picture and clipping go
    // together while the frame stays for the signed-out sign.
    picture->profileImageRoot = mask->Object();
    picture->profileImage = image;
    picture->profileImageAspectRatioFitter = image->Object()->AddComponent<Engine::AspectRatioFitter>();
    // A sibling of the mask, not a child, so that it can be seen while the picture's root is
    // hidden.
    Engine::Text* signedOut = Kit::Label(frame->Object(), "SignedOut",
                                         {.place = Placement::Fill(), .text = S::GLYPH.Coloured(S::ACCENT)}, "\u263A");
    picture->notLoggedInIndicator = signedOut->Object();

    auto* name = Kit::Button(card, "AccountButton",
                             {.cell = Cell::Wide(172),
                              .background = S::CLEAR,
                              .label = S::BODY,
                              .applyAppearanceChanges = false});
    // The button has no caption of its own; the AccountControl on the same node is given the
    // button to work with.
    auto* account = name->Object()->AddComponent<ApplicationManagement::AccountControl>();
    account->button = name;
}

}  // namespace

UI::Views::Shared::ProfileView* BuildProfileView(Engine::SceneObject* views) {
    Engine::BuildScope scope;
    auto* view = ApplicationManagement::Modules::AddModuleView<UI::Views::Shared::ProfileView>(views, "Profile");
    Engine::SceneObject* root = view->Object();
    Kit::Image(root, "Background", {.place = Placement::Fill(), .color = S::MENU_BACKGROUND});
    Engine::ScrollRect* scroll = Kit::ScrollColumn(
        root, "Settings", {.place = Placement::Fill(), .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP});
    Engine::SceneObject* column = scroll->Content()->Object();
    // Lives on the root and is passed by reference to each SettingButton call below. The title and
    // the version line are not added to it.
    auto* sizes = root->AddComponent<FontSizeUpdater>();

    BuildAccountCard(column);

    Engine::Text* title = Kit::Label(column, "SettingsTitle", {.cell = Cell::Size(-1, 100), .text = S::TITLE});
    auto* localized = title->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = title;
    localized->hr = "Postavke";
    localized->en = "Settings";

    view->inboxButton = SettingButton(column, "InboxButton", "Poruke", "Inbox", *sizes);
    UserData::AddUnreadMessagesIndicator(view->inboxButton->Object());
    view->shoppingRadiusButton =
        SettingButton(column, "ShoppingRadiusButton", "Radijus kupovine", "Shopping radius", *sizes);
    view->fontSizeButton = SettingButton(column, "FontSizeButton", "Veličina teksta", "Text size", *sizes);
    view->hapticsButton = SettingButton(column, "HapticsButton", "Vibracija", "Haptic feedback", *sizes);
    view->notificationsButton = SettingButton(column, "NotificationsButton", "Obavijesti", "Notifications", *sizes);
    view->languageButton = SettingButton(column, "LanguageButton", "Jezik", "Language", *sizes);
    view->onboardingButton = SettingButton(column, "OnboardingButton", "Savjeti", "Hints", *sizes);
    view->termsButton = SettingButton(column, "TermsOfUseButton", "Uvjeti korištenja", "Terms of use", *sizes);
    view->privacyButton = SettingButton(column, "PrivacyPolicyButton", "Pravila privatnosti", "Privacy policy", *sizes);
    // The label stays as built; the view adds the version after it.
    view->versionButton = Kit::Button(column, "VersionButton",
                                      {.cell = Cell::Size(-1, 90), .background = S::CLEAR, .label = NOTE,
                                       .applyAppearanceChanges = false},
                                      "Orvalis");
    // Only there to show text, so it starts out unable to take taps.
    view->versionButton->SetInteractableFlag(false);
    view->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();

    // Lent to the module header when the module hides its exit button.
    view->backButton = Kit::Button(root, "BackButton",
                                   {.place = Placement::Sized({120, 120}), .background = S::CLEAR, .label = S::GLYPH},
                                   "\xE2\x80\xB9");
    // Hidden until it is lent. It hangs on the root, not in the column, so it neither scrolls nor
    // takes a row.
    view->backButton->Object()->SetActive(false);
    return view;
}

}  // namespace Orvalis::Promotions

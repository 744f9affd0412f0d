#include "modules/promotions/screens/ProfileScreen.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/settings/FontSizeUpdater.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

ButtonControl* SettingButton(Engine::SceneObject* parent, const std::string& name, const char* hr, const char* en,
                             FontSizeUpdater& sizes) {
    auto* button = Kit::Button(parent, name,
                               {.cell = Cell::Size(-1, S::BUTTON_HEIGHT + 20),
                                .background = S::LIGHT_BUTTON,
                                .label = S::BODY,
                                .row = true,
                                .padding = {S::PADDING, S::PADDING, 8, 8},
                                .applyAppearanceChanges = false});
    if (Engine::Text* label = button->text.Get()) {
        auto* localized = label->Object()->AddComponent<ApplicationManagement::LocaleText>();
        localized->text = label;
        localized->hr = hr;
        localized->en = en;
        sizes.textComponents.emplace_back(label);
    }
    return button;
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
    auto* sizes = root->AddComponent<FontSizeUpdater>();

    Engine::Text* title = Kit::Label(column, "SettingsTitle", {.cell = Cell::Size(-1, 100), .text = S::TITLE});
    auto* localized = title->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = title;
    localized->hr = "Postavke";
    localized->en = "Settings";

    view->languageButton = SettingButton(column, "LanguageButton", "Jezik", "Language", *sizes);
    view->hapticsButton = SettingButton(column, "HapticsButton", "Vibracija", "Haptic feedback", *sizes);
    view->onboardingButton = SettingButton(column, "OnboardingButton", "Savjeti", "Hints", *sizes);
    view->fontSizeButton = SettingButton(column, "FontSizeButton", "Veličina teksta", "Text size", *sizes);
    view->inboxButton = SettingButton(column, "InboxButton", "Poruke", "Inbox", *sizes);
    view->termsOfUseButton = SettingButton(column, "TermsOfUseButton", "Uvjeti korištenja", "Terms of use", *sizes);
    view->privacyPolicyButton =
        SettingButton(column, "PrivacyPolicyButton", "Pravila privatnosti", "Privacy policy", *sizes);

    // Lent to the module header when the module hides its exit button.
    view->backButton = Kit::Button(root, "BackButton",
                                   {.place = Placement::Sized({120, 120}), .background = S::CLEAR, .label = S::GLYPH},
                                   "\xE2\x80\xB9");
    view->backButton->Object()->SetActive(false);
    return view;
}

}  // namespace Orvalis::Promotions

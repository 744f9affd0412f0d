/*
 * Registers a builder for each settings window under its resource path; a builder takes the parent
 * and returns the root object of the finished window. Choice windows share one template that turns
 * a list of entries into toggles, the legal texts share another with a scrolling body, and the
 * reminders window has a builder of its own. All of them start from CreatePanelWindowRoot and then
 * store the controls they made in the window component's fields, through which the window reaches
 * them.
 */
#include "shell/screens/SettingsWindowsScreen.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "engine/ui/widgets/ToggleGroup.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/localization/LocaleText.hpp"
#include "shell/screens/LegalTexts.hpp"
#include "shell/screens/PanelWindowRoot.hpp"
#include "shell/settings/FontSizeUpdater.hpp"
#include "shell/windows/settings/AboutWindow.hpp"
#include "shell/windows/settings/FontSizeWindow.hpp"
#include "shell/windows/settings/HapticsWindow.hpp"
#include "shell/windows/settings/LanguageWindow.hpp"
#include "shell/windows/settings/OnboardingSettingsWindow.hpp"
#include "shell/windows/settings/RemindersWindow.hpp"

namespace Orvalis {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::ToggleStyle;
using Nimbrel::UI::Views::Window;

// Shared by the toggles and the time input, so that both kinds of row have the same height.
constexpr float ROW_HEIGHT = 130;

using Words = LocaleWords;

// One row of a choice window. The value ends up in both the object's name and the toggle's value,
// so 1 gives "Toggle1" and "1"; values should differ within one window.
struct Entry {
    int value;
    Words label;
};

// The window's rows: one toggle each in a group that lets the user pick exactly one.
template <class W>
Engine::SceneObject* BuildSettingsWindow(Engine::SceneObject* parent, const std::string& name, const Words& title,
                                         const std::vector<Entry>& entries) {
    // Opened before the first AddComponent, because outside a scope a component is enabled as soon
    // as it is added, before the lines below have filled its fields.
    Engine::BuildScope scope;
    W* window = CreatePanelWindowRoot<W>(name, parent, title);
    Engine::SceneObject* root = window->Object();
    Engine::SceneObject* rows = Kit::Column(root, "Toggles", {.gap = S::SMALL_GAP, .expandHeight = false})->Object();
    auto* group = rows->AddComponent<Engine::ToggleGroup>();
    group->SetAllowSwitchOff(true);
    // Rows appear in the order of the list, not by value: the haptics window lists 1 before 0 and
    // so shows On above Off.
    for (const Entry& entry : entries) {
        ToggleStyle style{.cell = Cell::Size(-1, ROW_HEIGHT),
                          .background = S::LIGHT_BUTTON,
                          .label = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter),
                          .applyAppearanceChanges = false};
        auto* toggle = Kit::Toggle(rows, "Toggle" + std::to_string(entry.value), style);
        // The number is kept as decimal text, so whatever reads the choice back has to convert it.
        toggle->_value = std::to_string(entry.value);
        if (toggle->toggle) toggle->toggle->SetGroup(group);
        if (toggle->text) LocalizeText(toggle->text.Get(), entry.label);
        // Keeps the order of the entries, so index 0 is the top row whatever its value.
        window->toggles.emplace_back(toggle);
    }
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    return root;
}

// Builds a legal text window. The title switches language through LocaleText, but the body label
// gets no such component: the window receives the label and both versions of the text instead.
template <class W>
Engine::SceneObject* BuildAboutWindow(Engine::SceneObject* parent, const std::string& name, const Words& title,
                                      const Words& text) {
    Engine::BuildScope scope;
    // A height above 0 turns off fitting to the content. The panel stays 1500 high, and the scroll
    // area with its flexible height takes what the title bar leaves.
    W* window = CreatePanelWindowRoot<W>(name, parent, title, 1500);
    // Replaces the Small that CreatePanelWindowRoot has just set.
    window->Size = Window::WindowSize::Center;
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(window->Object(), "TextArea", {.cell = {.flexibleHeight = 1}, .mask = true});
    Engine::Text* body = Kit::Label(scroll->Content()->Object(), "Text", {.text = S::MESSAGE});
    // Wired by hand to the same fields that FontSizeUpdater::Follow fills. The build scope delays
    // enabling, so the updater knows its text and cap by the time it first applies a size.
    auto* updater = body->Object()->AddComponent<FontSizeUpdater>();
    updater->textComponents.emplace_back(body);
    // At 50 the cap brings Large (63) and Medium (55) down to the Small size, so the three groups
    // look alike here.
    updater->maxSizeOverride = 50;  // long texts stay readable on one screen width
    window->text = body;
    window->hrText = text.hr;
    window->enText = text.en;
    return window->Object();
}

Engine::SceneObject* BuildRemindersWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = CreatePanelWindowRoot<UI::Windows::RemindersWindow>("RemindersWindow", parent, {"Podsjetnici", "Reminders"});
    Engine::InputField* field =
        Kit::InputField(window->Object(), "NotificationTimeInput", {.cell = Cell::Size(-1, ROW_HEIGHT)}, "08:00");
    // The control sits on the field's own object and has to be linked to it by hand; the window is
    // given the control, not the engine field.
    auto* control = field->Object()->AddComponent<Nimbrel::UI::Controls::InputFieldControl>();
    control->inputField = field;
    window->notificationTimeInput = control;
    return window->Object();
}

}  // namespace

// The paths are the keys the windows are looked up by, so renaming one means changing its callers
// too.
void RegisterSettingsWindows() {
    using namespace UI::Windows;
    // Each language is named in itself under both settings, so users find their own even when they
    // can't read the current one.
    Engine::Resources::RegisterScreen("Windows/LanguageWindow", [](Engine::SceneObject* parent) {
        return BuildSettingsWindow<LanguageWindow>(parent, "LanguageWindow", {"Jezik", "Language"},
                                                   {{0, {"Hrvatski", "Hrvatski"}}, {1, {"English", "English"}}});
    });
    Engine::Resources::RegisterScreen("Windows/HapticsWindow", [](Engine::SceneObject* parent) {
        return BuildSettingsWindow<HapticsWindow>(parent, "HapticsWindow", {"Vibracija", "Haptic feedback"},
                                                  {{1, {"Uključeno", "On"}}, {0, {"Isključeno", "Off"}}});
    });
    Engine::Resources::RegisterScreen("Windows/OnboardingSettingsWindow", [](Engine::SceneObject* parent) {
        return BuildSettingsWindow<OnboardingSettingsWindow>(parent, "OnboardingSettingsWindow", {"Savjeti", "Hints"},
                                                             {{1, {"Uključeno", "On"}}, {0, {"Isključeno", "Off"}}});
    });
    // The values 0, 1 and 2 are the numbers of FontSizeGroup's Small, Medium and Large; keep the
    // two in step.
    Engine::Resources::RegisterScreen("Windows/FontSizeWindow", [](Engine::SceneObject* parent) {
        return BuildSettingsWindow<FontSizeWindow>(
            parent, "FontSizeWindow", {"Veličina teksta", "Text size"},
            {{0, {"Mala slova", "Small text"}}, {1, {"Srednja slova", "Medium text"}}, {2, {"Velika slova", "Large text"}}});
    });
    Engine::Resources::RegisterScreen("Windows/AboutWindow_PrivacyPolicy", [](Engine::SceneObject* parent) {
        return BuildAboutWindow<AboutWindow_PrivacyPolicy>(parent, "AboutWindow_PrivacyPolicy",
                                                           {"Pravila privatnosti", "Privacy policy"},
                                                           {LegalTexts::PRIVACY_POLICY_HR, LegalTexts::PRIVACY_POLICY_EN});
    });
    Engine::Resources::RegisterScreen("Windows/AboutWindow_TermsOfUse", [](Engine::SceneObject* parent) {
        return BuildAboutWindow<AboutWindow_TermsOfUse>(parent, "AboutWindow_TermsOfUse",
                                                        {"Uvjeti korištenja", "Terms of use"},
                                                        {LegalTexts::TERMS_OF_USE_HR, LegalTexts::TERMS_OF_USE_EN});
    });
    Engine::Resources::RegisterScreen("Windows/RemindersWindow", BuildRemindersWindow);
}

}  // namespace Orvalis

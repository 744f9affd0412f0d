/*
 * Turns a bare scene node into a window of type W and hands back the component, so that a builder
 * can go on filling it. The title travels as a LocaleWords pair into LocalizeText, which leaves a
 * LocaleText component on the title's own object. Callers open a build scope first, then add their
 * body after the header in the same column.
 */
#pragma once
// The root small window resources start from: a centred white panel whose height follows its
// padded column (unless a height is given), with the window's title bar and close button on
// top. Builders add the window's body below the returned window's object.
#include <memory>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/StyleSheet.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/Window.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/localization/LocaleText.hpp"

namespace Orvalis {

// Braced pairs fill this by position, Croatian first: {"Jezik", "Language"} puts "Jezik" in hr.
// Reordering the fields would swap the languages at every such call without a compile error.
struct LocaleWords {
    std::string hr;
    std::string en;
};

// Paints `text` in the language in use and again after every switch.
inline void LocalizeText(Engine::Text* text, const LocaleWords& words) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = text;
    localized->hr = words.hr;
    localized->en = words.en;
}

// W must offer Size, animationData and Object(), as they are used here without any check.
template <class W>
W* CreatePanelWindowRoot(const std::string& name, Engine::SceneObject* parent, const LocaleWords& title, float height = 0) {
    using Kit = Nimbrel::UI::Screens::ScreenKit;
    using S = Nimbrel::UI::Screens::StyleSheet;
    using Nimbrel::UI::Screens::Cell;
    constexpr float WIDTH = 920;
    Engine::SceneObject* root = Kit::Node(parent, name, Nimbrel::UI::Screens::Placement::Sized({WIDTH, height}))->Object();
    W* window = root->template AddComponent<W>();
    // Only a starting value: a builder may overwrite it on the returned window, as the legal texts
    // do with Center.
    window->Size = Nimbrel::UI::Views::Window::WindowSize::Small;
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    // The default height of 0 makes fitHeight true and the panel follows its content; a height of
    // 1500 makes it false and the panel stays at 1500.
    Kit::Arrange(*root,
                 {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                  .gap = S::GAP,
                  .expandHeight = false,
                  .fitHeight = height <= 0},
                 false);
    window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(0.25f);
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.cell = Cell::Size(-1, S::TITLE_BAR_HEIGHT),
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE});
    // Has to follow the line that creates titleText, since it reads the label's text component.
    LocalizeText(header->titleText->TextComponent(), title);
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::BUTTON,
                                       .applyAppearanceChanges = false},
                                      "\xC3\x97");
    return window;
}

}  // namespace Orvalis

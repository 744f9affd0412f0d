#include "modules/catalogs/screens/CatalogsScreens.hpp"

#include "engine/core/Resources.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Catalogs {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;

constexpr Engine::Color PAPER{0.96f, 0.96f, 0.96f, 1};

ButtonStyle PagerButton(Engine::Color background, Engine::Color label, Cell cell) {
    return {.cell = cell, .background = background, .label = S::GLYPH.Coloured(label), .applyAppearanceChanges = false};
}

// The title bar (title, share button hidden until a file is offered, close button), the page
// in the middle, and previous, page number and next below.
Engine::SceneObject* BuildCatalogViewWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::CatalogViewWindow>("CatalogViewWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(PAPER);
    Kit::Arrange(*root, {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP, .expandHeight = false},
                 false);

    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    window->shareButton = Kit::Button(bar, "ShareButton",
                                      {.cell = Cell::Size(260, S::BUTTON_HEIGHT),
                                       .background = S::ACCENT,
                                       .label = S::BUTTON.Coloured(S::PANEL),
                                       .applyAppearanceChanges = false},
                                      "PDF \xE2\x86\x97");
    header->closeButton = Kit::Button(bar, "CloseButton", PagerButton(S::CLEAR, S::INK, Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT)),
                                      "\xC3\x97");

    window->pageImage = Kit::Image(root, "Page", {.cell = {-1, 1500, -1, 1}, .preserveAspect = true});

    Engine::SceneObject* footer = Kit::Row(root, "Footer",
                                           {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                            .gap = S::GAP,
                                            .alignment = Engine::TextAnchor::MiddleCenter,
                                            .expandWidth = false})
                                      ->Object();
    window->previousButton = Kit::Button(footer, "PreviousButton", PagerButton(S::ACCENT, S::PANEL, Cell::Size(160, S::BUTTON_HEIGHT)),
                                         "\xE2\x80\xB9");
    window->pageNumberText = Kit::TextLabel(footer, "PageNumber",
                                            {.cell = Cell::Size(300, S::BUTTON_HEIGHT),
                                             .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});
    window->nextButton = Kit::Button(footer, "NextButton", PagerButton(S::ACCENT, S::PANEL, Cell::Size(160, S::BUTTON_HEIGHT)),
                                     "\xE2\x80\xBA");
    return root;
}

}  // namespace

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::CatalogsFavoritesManager>(); });
}

void RegisterCatalogsScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "CatalogsModule",
                          .tag = "catalogs_module",
                          .appearance = {{0.26f, 0.63f, 0.28f, 1}, {0.11f, 0.40f, 0.15f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
    Engine::Resources::RegisterScreen("Windows/CatalogViewWindow", BuildCatalogViewWindow);
}

}  // namespace Orvalis::Catalogs

/*
 * Builds a module's object tree from a ModuleDefinition and stores the parts it creates in the
 * fields of the Module on the root. RegisterModuleScreen wraps BuildModuleRoot in a builder for
 * the screen's path; BuildModuleRoot sets the tag, colours and flags, then calls the initializer,
 * content and header helpers in drawing order. The content helper makes the views before the menu,
 * because each tab entry pairs a button with its view.
 */
#include "shell/modules/ModuleRoot.hpp"

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "framework/controls/TabGroup.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "shell/modules/ModuleMenuButton.hpp"
#include "shell/modules/RevealAtStart.hpp"

namespace Orvalis::ApplicationManagement::Modules {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::TextStyle;

constexpr float HEADER_BUTTON = 120;
constexpr TextStyle TAB_LABEL{32, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleCenter, StyleSheet::INK};
constexpr Engine::Color UNSELECTED_VEIL{1, 1, 1, 0.55f};

void BuildInitializer(Module& module, Engine::SceneObject* root) {
    Engine::SceneObject* screen = Kit::Panel(root, "Initializer", {.place = Placement::Fill(), .color = StyleSheet::PANEL})
                                      ->Object();
    module.initializerScreenImage = screen->GetComponent<Engine::Image>();
    Engine::Image* spinner = Kit::Image(screen, "Loading", {.place = Placement::Sized({120, 120}),
                                                            .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(64)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    module.loadingIndicator = loading;
}

ModuleMenuButton* BuildTabButton(Engine::SceneObject* menu, const ModuleDefinition::Tab& tab) {
    auto* button = Kit::Button<ModuleMenuButton>(menu, tab.button, {.label = TAB_LABEL}, tab.label);
    // ModuleMenuButton::SetActive switches this veil, a child laid over the whole button in white
    // at 0.55 alpha, so an unselected button looks paler.
    button->toggleableObject = Kit::Image(button->Object(), "Unselected",
                                          {.place = Placement::Fill(), .color = UNSELECTED_VEIL})
                                   ->Object();
    if (tab.profileButton) {
        button->isProfileButton = true;
        // Both images get the same sprite and placement and differ in colour, because Refresh
        // shows one and hides the other.
        auto disc = Nimbrel::UI::Screens::ShapeSprites::Disc(32);
        Placement corner = Placement::At({1, 1}, {32, 32}, {-28, -28});
        button->notLoggedInImage =
            Kit::Image(button->Object(), "SignedOut", {.place = corner, .color = {0.6f, 0.6f, 0.6f, 1}, .sprite = disc});
        button->loggedInImage =
            Kit::Image(button->Object(), "SignedIn", {.place = corner, .color = {0.2f, 0.7f, 0.3f, 1}, .sprite = disc});
    }
    return button;
}

void BuildContent(Module& module, Engine::SceneObject* root, const ModuleDefinition& definition) {
    Engine::RectTransform* content = Kit::Panel(root, "Content", {.place = Placement::Fill(), .canvasGroup = true});
    // The group sits on the content, whatever the field's name suggests: fading it in covers the
    // initializer screen, which is a sibling drawn earlier.
    module.initializerScreenCanvasGroup = content->Object()->GetComponent<Engine::CanvasGroup>();

    // Between the header and the bottom menu.
    Placement between = Placement::Fill();
    // Fill stretches with the parent, so the size is an addition to the parent's and the position
    // a shift of the centre. With 160 for the header and 200 for the menu, that is -360 and +20:
    // in a parent 1000 high the views are 640 high around 520, from 200 to 840 above the bottom.
    between.size = {0, -(MODULE_HEADER_HEIGHT + MODULE_MENU_HEIGHT)};
    between.position = {0, (MODULE_MENU_HEIGHT - MODULE_HEADER_HEIGHT) / 2};
    Engine::SceneObject* views =
        Kit::Panel(content->Object(), "Views", {.place = between, .color = StyleSheet::MENU_BACKGROUND})->Object();
    std::vector<Nimbrel::UI::Views::View*> tabViews;
    // A tab without a builder still gets a null entry, so tabViews[i] belongs to
    // definition.tabs[i] in the pairing loop below. Module::MenuIndexOf passes over such empty
    // contents.
    for (const auto& tab : definition.tabs) tabViews.push_back(tab.view ? tab.view(views) : nullptr);
    for (const auto& build : definition.views)
        if (build) build(views);

    auto* menu = Kit::Row(content->Object(), "BottomMenu",
                          {.place = Placement::Bottom(MODULE_MENU_HEIGHT), .color = StyleSheet::PANEL});
    module.bottomMenuRootRect = Engine::RectTransform::Of(menu->Object());
    module.menuGradientComponent = menu->Object()->AddComponent<Engine::UIGradient>();
    auto* tabs = menu->Object()->AddComponent<Nimbrel::UI::Controls::TabGroup>();
    module.tabGroup = tabs;
    // The definition's order becomes the tab index that Module::TryGotoMenuView hands to ShowTab.
    for (std::size_t i = 0; i < definition.tabs.size(); ++i)
        tabs->tabs.push_back({BuildTabButton(menu->Object(), definition.tabs[i]), tabViews[i]});
}

void BuildHeader(Module& module, Engine::SceneObject* root, const ModuleDefinition& definition) {
    auto* header = Kit::Row(root, "Header",
                            {.place = Placement::Top(MODULE_HEADER_HEIGHT),
                             .padding = {24, 24, 20, 20},
                             .gap = StyleSheet::SMALL_GAP,
                             .alignment = Engine::TextAnchor::MiddleLeft,
                             .expandWidth = false,
                             .expandHeight = false,
                             .color = StyleSheet::PANEL});
    Engine::SceneObject* bar = header->Object();
    module.headerGradientComponent = bar->AddComponent<Engine::UIGradient>();
    module.exitToMainMenuButton =
        Kit::Button(bar, "ExitButton",
                    {.cell = Cell::Size(HEADER_BUTTON, HEADER_BUTTON),
                     .label = StyleSheet::GLYPH.Coloured(StyleSheet::PANEL)},
                    "\xE2\x86\x90");
    Nimbrel::UI::Screens::LayoutStyle container{.gap = StyleSheet::SMALL_GAP,
                                                .alignment = Engine::TextAnchor::MiddleLeft,
                                                .expandWidth = false,
                                                .expandHeight = false};
    // One style serves both rows: the gap and expand settings carry over, and just the cell and
    // the alignment change for the right one.
    container.cell = Cell::Wide(HEADER_BUTTON);
    module.leftHeaderContainer = Kit::Row(bar, "Left", container);
    container.cell = Cell::Size(-1, HEADER_BUTTON);
    container.alignment = Engine::TextAnchor::MiddleRight;
    module.rightHeaderContainer = Kit::Row(bar, "Right", container);
    // Runs once both containers exist, as the callback receives the two together.
    if (definition.headerControls)
        definition.headerControls(module.leftHeaderContainer->Object(), module.rightHeaderContainer->Object());
}

}  // namespace

Module* BuildModuleRoot(Engine::SceneObject* parent, const ModuleDefinition& definition) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Kit::Node(parent, definition.name, Placement::Fill())->Object();
    auto* module = root->AddComponent<Module>();
    module->moduleTag = definition.tag;
    module->appearance = definition.appearance;
    module->showExitToMainMenuButton = definition.showExitButton;
    // The content stays hidden until OnInitializationComplete or OnInitializationError is called,
    // so a definition without this flag needs a controller that reports one of them.
    if (definition.revealAtStart) root->AddComponent<RevealAtStart>();
    // Drawn in this order: the initializer, the content fading in over it, the header on top
    // (so that the exit button works while the module loads).
    BuildInitializer(*module, root);
    BuildContent(*module, root, definition);
    BuildHeader(*module, root, definition);
    return module;
}

void RegisterModuleScreen(ModuleDefinition definition, std::function<void(Module&)> finish) {
    // Put together before the capture below moves the definition, and its name with it.
    std::string path = "Modules/" + definition.name;
    Engine::Resources::RegisterScreen(
        path, [definition = std::move(definition), finish = std::move(finish)](Engine::SceneObject* parent) {
            // This scope is still open while finish runs, so the controller it adds joins the
            // module within the same build; BuildModuleRoot's own scope is nested inside and ends
            // earlier.
            Engine::BuildScope scope;
            Module* module = BuildModuleRoot(parent, definition);
            if (finish) finish(*module);
            return module->Object();
        });
}

}  // namespace Orvalis::ApplicationManagement::Modules

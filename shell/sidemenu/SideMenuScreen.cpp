#include "shell/sidemenu/SideMenuScreen.hpp"

#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "shell/screens/MainScene.hpp"

namespace Orvalis::UI::Controls {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::ToggleStyle;

constexpr float ROW_HEIGHT = 120;

ToggleStyle RowStyle() {
    return {.cell = Cell::Size(-1, ROW_HEIGHT),
            .background = S::LIGHT_BUTTON,
            .label = S::BODY.Aligned(Engine::TextAnchor::MiddleLeft)};
}

}  // namespace

SideMenu* BuildSideMenu(Engine::SceneObject* parent, const SideMenuOptions& options) {
    Engine::BuildScope scope;
    // Stretched over the view's height at its left edge; the panel's own canvas sorts it above
    // the blocker that lies over the module.
    Placement place{{0, 0}, {0, 1}, {0, 0.5f}, {options.width, 0}, {-(options.width + 10), 0}};
    Engine::SceneObject* root =
        Kit::Panel(parent, "SideMenu", {.place = place, .color = S::PANEL, .canvas = true})->Object();
    auto* canvas = root->GetComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SIDE_MENU_BLOCKER_SORTING_ORDER + 1);

    Engine::SceneObject* column =
        Kit::Column(root, "Column",
                    {.place = Placement::Fill(), .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP,
                     .expandHeight = false})
            ->Object();
    auto* selectAll = Kit::Toggle(column, "SelectAllToggle", RowStyle(), options.selectAllLabel);
    Engine::ScrollRect* scroll = Kit::ScrollColumn(column, "Categories", {.cell = {.flexibleHeight = 1}, .gap = S::SMALL_GAP});
    // The menu reads its toggles at creation, so they are in place before it is added.
    std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>> toggles;
    for (const auto& category : options.categories) {
        auto* toggle = Kit::Toggle(scroll->Content()->Object(), "Category" + std::to_string(category.value), RowStyle(),
                                   category.label);
        toggle->_value = std::to_string(category.value);
        toggle->_tag = category.tag;
        toggles.emplace_back(toggle);
    }
    // Added last, inside the scope: its creation step runs when the scope ends, with every
    // field set.
    auto* menu = root->AddComponent<SideMenu>();
    menu->selectAllControl = selectAll;
    menu->toggleControls = std::move(toggles);
    menu->analyticsEnabled = options.analyticsEnabled;
    menu->parameterPrefix = options.parameterPrefix;
    return menu;
}

}  // namespace Orvalis::UI::Controls

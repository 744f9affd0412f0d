/*
 * Builds two full-screen windows, the store details and the loading screen, and registers them by
 * name. Each builder creates the window's root under the given parent, adds its parts and stores
 * them in the window's fields, then returns the root object. The details window comes out without
 * store data: its title is empty and its logo unset, and the window class fills them through those
 * fields. The address and phone lines share one helper, which makes a text control and its
 * tappable link together.
 */
#include "modules/working_hours/screens/WorkingHoursWindowScreens.hpp"

#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingWindow.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/StyleSheet.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/working_hours/controls/AsyncImage.hpp"
#include "modules/working_hours/windows/ClickableLink.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"

namespace Orvalis::WorkingHours {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

// Byte escapes again, so the glyph survives whatever encoding the source file is saved in.
constexpr const char* CLOSE_GLYPH = "\xC3\x97";
constexpr Engine::Color LINK_COLOUR{0.37f, 0.21f, 0.69f, 1};

// Produces two results: the link is returned and the text control comes back through `control`,
// whose earlier value is overwritten. Both live on the same object, so hiding that object hides
// the text and its link together.
ClickableLink* Link(Engine::SceneObject* parent, const std::string& name, ClickableLink::LinkType type,
                    Nimbrel::UI::Controls::TextControl*& control) {
    control = Kit::TextLabel(parent, name, {.cell = Cell::Wide(64), .text = S::BODY});
    auto* link = control->Object()->AddComponent<ClickableLink>();
    // The `true` includes inactive children, so the text is found even if it is switched off at
    // this moment.
    link->text = control->Object()->GetComponentInChildren<Engine::Text>(true);
    if (link->text) {
        link->text->SetSupportRichText(true);
        // The link hears taps only where its text takes them.
        link->text->SetRaycastTarget(true);
    }
    link->type = type;
    return link;
}

Engine::SceneObject* BuildStoreDetailsWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::WorkingHoursRetailerStoreDetailsWindow>(
        "WorkingHoursRetailerStoreDetailsWindow", parent);
    Engine::SceneObject* root = window->Object();
    // The root's image is used without a null check, so this relies on the window root being
    // created with one.
    root->GetComponent<Engine::Image>()->SetColor(S::PANEL);

    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    // Width is not expanded, so the close button keeps its square cell and the title's wide cell
    // takes the space that is left.
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40),
                                         .padding = {S::PADDING, 24, 20, 20},
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE}, "");
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      CLOSE_GLYPH);

    // The body starts where the header ends. The sum S::TITLE_BAR_HEIGHT + 40 appears here twice
    // and once as the header's height; if they differ, the body slides under the header or leaves
    // a gap. Half of it as the offset keeps the body's bottom edge on the bottom of the window.
    Placement below = Placement::Fill();
    below.size = {0, -(S::TITLE_BAR_HEIGHT + 40)};
    below.position = {0, -(S::TITLE_BAR_HEIGHT + 40) / 2};
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Body", {.place = below, .padding = {S::PADDING, S::PADDING, 24, 48}, .gap = S::GAP, .mask = true});
    // Parts have to be added to the scroll's content, not to the scroll object itself, or they
    // would not move with it.
    Engine::SceneObject* body = scroll->Content()->Object();

    Engine::SceneObject* top = Kit::Row(body, "Top", {.cell = Cell::Size(-1, 180), .gap = S::GAP,
                                                      .alignment = Engine::TextAnchor::MiddleLeft,
                                                      .expandWidth = false, .expandHeight = false})
                                   ->Object();
    Engine::Image* logo = Kit::Image(top, "Logo", {.cell = Cell::Size(180, 180), .preserveAspect = true});
    // Unlike the logo of a store row, this one gets no loading indicator.
    auto* logoImage = logo->Object()->AddComponent<AsyncImage>();
    logoImage->image = logo;
    window->logoAsyncImage = logoImage;
    Engine::SceneObject* names = Kit::Column(top, "Names", {.cell = Cell::Wide(180), .gap = 8})->Object();
    window->typeText = Kit::TextLabel(names, "Type", {.cell = Cell::Wide(56), .text = S::BODY});
    // Link fills a plain pointer by reference, so these locals receive the controls before they
    // are passed on to the window's fields.
    Nimbrel::UI::Controls::TextControl* nameText = nullptr;
    Nimbrel::UI::Controls::TextControl* phoneText = nullptr;
    window->nameLink = Link(names, "Name", ClickableLink::LinkType::Address, nameText);
    window->nameText = nameText;
    window->phoneLink = Link(body, "Phone", ClickableLink::LinkType::Phone, phoneText);
    window->phoneText = phoneText;
    window->favoritesToggle = Kit::Toggle<Nimbrel::UI::Controls::ToggleControl>(
        body, "FavoritesToggle", {.cell = Cell::Size(-1, 96)}, "\xE2\x98\x85");
    // No cell is given, unlike for the parts around it, because the length of the details differs
    // from store to store.
    window->detailsText = Kit::TextLabel(body, "Details", {.text = S::MESSAGE});
    window->gotoProductUrlButton = Kit::Button(
        body, "GotoProductUrlButton",
        {.cell = Cell::Size(-1, S::BUTTON_HEIGHT), .background = LINK_COLOUR, .label = S::BUTTON.Coloured(S::PANEL),
         .applyAppearanceChanges = false},
        "Web");
    return root;
}

// A dimmed screen with a pulsing mark in its middle, shown while the stores of the map load.
Engine::SceneObject* BuildLoadingWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Misc::LoadingWindow>("LoadingWindow", parent);
    Engine::SceneObject* root = window->Object();
    // Black at a quarter opacity, so the map stays visible under the dimming.
    root->GetComponent<Engine::Image>()->SetColor({0, 0, 0, 0.25f});
    Engine::Image* mark = Kit::Image(root, "Indicator", {.place = Placement::Sized({120, 120})});
    mark->SetColor(LINK_COLOUR);
    // The window animates the mark through this rectangle, so it has to be the mark's own and not
    // the root's, which would move the dimming as well.
    window->_loadingIndicatorRect = Engine::RectTransform::Of(mark->Object());
    // A straight line from 0.8 at time 0 to 1.2 at time 1, passing 1.0 halfway, so the pulse
    // swings equally far to either side of the normal value.
    window->_pulseCurve = Engine::AnimationCurve::Linear(0, 0.8f, 1, 1.2f);
    return root;
}

}  // namespace

// The names are the keys by which the windows are looked up, so they have to match the ones used
// to open them; only the builders are stored here.
void RegisterWorkingHoursWindowScreens() {
    Engine::Resources::RegisterScreen("Windows/WorkingHoursRetailerStoreDetailsWindow", BuildStoreDetailsWindow);
    Engine::Resources::RegisterScreen("Windows/LoadingWindow", BuildLoadingWindow);
}

}  // namespace Orvalis::WorkingHours

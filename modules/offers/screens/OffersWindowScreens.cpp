/*
 * Builds the offer list, the offer window, the two filter windows and the two toggle rows the
 * filters use, and registers a builder for each under a resource name. A window builder creates a
 * full-screen root, adds the shared title bar, lays out the content below it and stores the
 * controls in the window's fields, which is how window code reaches them. The list and the offer
 * window share the marks row, and the filter windows share the select-all row, the list area and
 * the apply button. Positions depend on a common header height and on the apply button's size, so
 * those numbers must change together.
 */
#include "modules/offers/screens/OffersWindowScreens.hpp"

#include "modules/offers/screens/ExpiresSoonFrames.hpp"

#include <memory>
#include <string>

#include "data/media/VideoPlayerControl.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controls/OfferControl.hpp"
#include "modules/offers/controls/RetailerToggleControl.hpp"
#include "modules/offers/windows/AssortmentFilterWindow.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/settings/FontSizeUpdater.hpp"

namespace Orvalis::Offers {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;

constexpr const char* CLOSE_GLYPH = "\xC3\x97";
constexpr Engine::Color TOP_COLOUR{0.98f, 0.55f, 0.0f, 1};
constexpr Engine::Color SPONSORED_COLOUR{0.37f, 0.21f, 0.69f, 1};
constexpr Engine::Color EXPIRES_COLOUR{0.85f, 0.16f, 0.14f, 1};
// The text style of the badges and of the expiring-soon mark, drawn in the panel colour on their
// coloured backgrounds.
constexpr TextStyle SMALL{30, Engine::FontStyle::Bold, Engine::TextAnchor::MiddleCenter, S::PANEL};

// Falls back to the entry name when there is no LocalizationController instance, so a window can
// still be built and its labels are not blank.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// The panel is the badge's background and its child is the foreground. The child's name matters:
// the row and window builders fetch it with Find("Text"), so renaming it here would break those
// lookups.
Engine::SceneObject* Badge(Engine::SceneObject* parent, const std::string& name, Engine::Color colour,
                           const std::string& text, Cell cell) {
    Engine::SceneObject* badge = Kit::Panel(parent, name, {.cell = cell, .color = colour})->Object();
    Kit::Label(badge, "Text", {.place = Placement::Fill(), .text = SMALL}, text);
    return badge;
}

ButtonStyle ActionButton(Cell cell) {
    return {.cell = cell, .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL), .applyAppearanceChanges = false};
}

// The title bar of the two windows: the title taking the spare width and the close button.
void BuildTitleBar(Engine::SceneObject* root, const std::string& title) {
    // The header component sits on the window's root, while the title and the close button it
    // refers to live in the bar below it.
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    // The extra 40 is the bar's top and bottom padding, 20 each, which leaves exactly
    // TITLE_BAR_HEIGHT for the title and the square close button. The four window builders start
    // their content at this same height.
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::TITLE_BAR_HEIGHT + 40),
                                         .padding = {S::PADDING, 24, 20, 20},
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .color = S::PANEL})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE}, title);
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::TITLE_BAR_HEIGHT, S::TITLE_BAR_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      CLOSE_GLYPH);
}

// The marks row shared by the row and the window: logos, the top and sponsored badges and
// the expiring-soon mark.
struct Marks {
    Engine::Image* groupLogo;
    Engine::Image* brandLogo;
    Engine::SceneObject* top;
    // Null when BuildMarks is called without the sponsored badge, as the offer window does; check
    // it before use in any new caller.
    Engine::SceneObject* sponsored;
    ExpiresSoonIcon* expiresSoon;
};

Marks BuildMarks(Engine::SceneObject* parent, bool withSponsored) {
    Engine::SceneObject* row = Kit::Row(parent, "Marks",
                                        {.cell = Cell::Size(-1, 120),
                                         .gap = S::SMALL_GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false,
                                         .expandHeight = false})
                                   ->Object();
    // Value initialisation sets the pointers to null, so sponsored has a defined value even when
    // its badge is not built.
    Marks marks{};
    marks.groupLogo = Kit::Image(row, "GroupLogo", {.cell = Cell::Size(120, 120), .preserveAspect = true});
    marks.brandLogo = Kit::Image(row, "BrandLogo", {.cell = Cell::Size(120, 120), .preserveAspect = true});
    marks.top = Badge(row, "TopOffer", TOP_COLOUR, Localized("TopOffer"), Cell::Size(100, 52));
    if (withSponsored) marks.sponsored = Badge(row, "Sponsored", SPONSORED_COLOUR, Localized("Sponsored"), Cell::Size(220, 52));
    Engine::SceneObject* iconObject = Kit::Node(row, "ExpiresSoon", {}, Cell::Size(200, 52))->Object();
    // The component goes on the outer node and the visible mark is a child of it. Hiding the mark
    // therefore does not deactivate the object that carries the component.
    auto* icon = iconObject->AddComponent<ExpiresSoonIcon>();
    icon->expiresSoonGO = Kit::Panel(iconObject, "Mark", {.place = Placement::Fill(), .color = EXPIRES_COLOUR})->Object();
    Kit::Label(icon->expiresSoonGO.Get(), "Text", {.place = Placement::Fill(), .text = SMALL}, Localized("ExpiresSoon"));
    // The panel's own image is what the frames are shown on, so the mark has to exist before this
    // line.
    icon->expiresSoonImage = icon->expiresSoonGO->GetComponent<Engine::Image>();
    // The mark stays while the offer expires soon, its frames going round.
    icon->positiveSprites = ExpiresSoonFrames(true);
    icon->negativeSprites = ExpiresSoonFrames(false);
    icon->loop = true;
    marks.expiresSoon = icon;
    return marks;
}

// The offer's picture, with its video over it when it has one; hidden until an offer needs it.
VideoPlayerControl* BuildMedia(Engine::SceneObject* body, const std::string& name) {
    // The video's own 709 x 236 proportions at the window's width.
    Engine::SceneObject* root = Kit::Node(body, name, {}, Cell::Size(-1, 330))->Object();
    auto* control = root->AddComponent<VideoPlayerControl>();
    auto* player = root->AddComponent<Engine::VideoPlayer>();
    // Playback does not start merely because the object wakes; something has to start it, and from
    // then on the video repeats.
    player->SetPlayOnAwake(false);
    player->SetLooping(true);
    control->_videoPlayer = player;
    control->_imageDisplay = Kit::Image(root, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    // Created after the picture so that, as a later sibling, it is drawn on top of it. Swapping
    // the two would put the picture over the video.
    control->_videoPlayerDisplay = Kit::Node(root, "Video", Placement::Fill())->Object()->AddComponent<Engine::RawImage>();
    root->SetActive(false);
    return control;
}

// Serves two purposes in the list window: it is called once to make the template row, and the
// function itself is stored as controlBuilder so that rows can be made in the same way. Anything
// added to a row therefore belongs here, not in the window builder.
OfferControl* BuildOfferRow(Engine::SceneObject* content) {
    Engine::BuildScope scope;
    // No fixed height is given: the column fits its children, so an offer with a long text gets a
    // taller row.
    Engine::SceneObject* row = Kit::Column(content, "OfferRow",
                                           {.padding = {S::PADDING, S::PADDING, 30, 30},
                                            .gap = S::SMALL_GAP,
                                            .expandHeight = false,
                                            .fitHeight = true,
                                            .color = S::PANEL})
                                   ->Object();
    auto* control = row->AddComponent<OfferControl>();
    // The sponsored badge must be requested here, because its pointer is dereferenced below to
    // find the text child.
    Marks marks = BuildMarks(row, true);
    control->groupLogoImage = marks.groupLogo;
    control->brandLogoImage = marks.brandLogo;
    control->topOfferBackground = marks.top;
    control->topOfferForeground = marks.top->Find("Text");
    control->sponsoredOfferBackground = marks.sponsored;
    control->sponsoredOfferForeground = marks.sponsored->Find("Text");
    control->expiresSoonIcon = marks.expiresSoon;
    control->detailsText = Kit::TextLabel(row, "Details", {.text = S::MESSAGE});
    // The details text is handed to FontSizeUpdater here and in the offer window, the two places
    // that show an offer's running text.
    FontSizeUpdater::Follow(control->detailsText->TextComponent());
    Engine::SceneObject* buttons = Kit::Row(row, "Buttons", {.cell = Cell::Size(-1, 100), .gap = S::GAP, .expandWidth = false})->Object();
    control->openWindowButton = Kit::PlainButton(buttons, "OpenButton", ActionButton(Cell::Size(300, 100)), Localized("OpenOffer"));
    control->gotoUrlButton = Kit::Button(buttons, "GotoUrlButton", ActionButton(Cell::Size(340, 100)), Localized("GoToWebPage"));
    return control;
}

Engine::SceneObject* BuildListOffersWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::ListOffersWindow>("ListOffersWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, Localized("RetailerOffers"));
    // The area loses the header's height and moves down by half of it, so its top edge meets the
    // header and its bottom edge stays at the window's bottom. With a header of 140, the height
    // would shrink by 140 and the centre drop by 70.
    Placement below = Placement::Fill();
    below.size = {0, -(S::TITLE_BAR_HEIGHT + 40)};
    below.position = {0, -(S::TITLE_BAR_HEIGHT + 40) / 2};
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Offers", {.place = below, .padding = {0, 0, 24, 24}, .gap = 24, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    window->scrollView = scrollView;
    window->controlBuilder = BuildOfferRow;
    // The template row is placed inside the scroll content, so the scroll view has to be complete
    // first. BuildOfferRow opens its own BuildScope within the one held by this function.
    window->controlTemplate = BuildOfferRow(scrollView->Content()->Object());
    return root;
}

Engine::SceneObject* BuildOfferWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::OfferWindow>("OfferWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::PANEL);
    BuildTitleBar(root, Localized("OfferDetails"));
    Placement below = Placement::Fill();
    below.size = {0, -(S::TITLE_BAR_HEIGHT + 40)};
    below.position = {0, -(S::TITLE_BAR_HEIGHT + 40) / 2};
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Body", {.place = below, .padding = {S::PADDING, S::PADDING, 24, 48}, .gap = S::GAP, .mask = true});
    // The children go into the scroll content, not the window root, and their order of creation is
    // their order from top to bottom: marks, upper media, details, lower media, link button.
    Engine::SceneObject* body = scroll->Content()->Object();
    // The offer window has no sponsored badge, so marks.sponsored is null here and is not read.
    Marks marks = BuildMarks(body, false);
    window->groupLogoImage = marks.groupLogo;
    window->brandLogoImage = marks.brandLogo;
    window->topOfferBackground = marks.top;
    window->topOfferForeground = marks.top->Find("Text");
    window->expiresSoonIcon = marks.expiresSoon;
    // Two separate media blocks are built, one on each side of the text, and both start inactive.
    // An offer's picture or video can then appear above or below the details without rearranging
    // the column.
    window->_aboveTextVideoPlayerControl = BuildMedia(body, "AboveTextMedia");
    window->detailsText = Kit::TextLabel(body, "Details", {.text = S::MESSAGE});
    FontSizeUpdater::Follow(window->detailsText->TextComponent());
    window->_belowTextVideoPlayerControl = BuildMedia(body, "BelowTextMedia");
    window->gotoUrlButton = Kit::Button(body, "GotoUrlButton", ActionButton(Cell::Size(-1, 110)), Localized("GoToWebPage"));
    return root;
}

// Shared by the select-all row, the assortment toggles and the retailer rows, so all three have
// the same height. The list areas of both filter windows are also computed from it.
constexpr float TOGGLE_ROW = 130;
constexpr float CHECK_BOX = 84;
constexpr float ROW_LOGO = 110;

// A filter row: the name (and the logo) at the left, the check box at the right. The check box
// alone toggles; the name is left free for the tap that keeps this entry alone.
template <class T>
T* BuildToggleRow(Engine::SceneObject* parent, const std::string& name, const std::string& label, bool withLogo,
                  Placement place = Placement::Fill(), Cell cell = {}) {
    Engine::RectTransform* rect = Kit::Node(parent, name, place, cell);
    Engine::SceneObject* object = rect->Object();
    object->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    auto* control = object->AddComponent<T>();
    // The node's rectangle is kept on the control, next to the toggle and the label set further
    // down.
    control->rect = rect;
    // The anchor is the middle of the row's right edge and the offset is to the box's centre: half
    // of 84 is 42, so the box ends exactly PADDING from the edge. It must be a raycast target,
    // since it is the part that takes the tap.
    Engine::Image* box = Kit::Image(object, "CheckBox", {.place = Placement::At({1, 0.5f}, {CHECK_BOX, CHECK_BOX}, {-(S::PADDING + CHECK_BOX / 2), 0}),
                                                         .color = S::LIGHT_BUTTON, .raycastTarget = true});
    control->toggle = box->Object()->AddComponent<Engine::Toggle>();
    control->toggle->SetTargetGraphic(box);
    // The toggle shows this graphic while it is on. The inset of 14 on each side leaves a mark of
    // 56 by 56 inside the box of 84.
    control->toggle->SetGraphic(Kit::Image(box->Object(), "Checkmark", {.place = Placement::Fill({14, 14}), .color = S::ACCENT}));
    // Rows start out checked, and setting the state without notifying keeps this from reaching
    // listeners as if the user had tapped.
    control->toggle->SetIsOnWithoutNotify(true);
    float left = S::PADDING;
    // An ordinary run-time condition, so the block is compiled for each T: a control type without
    // image and loadingIndicator members would not build, even if it is used without a logo.
    if (withLogo) {
        control->image = Kit::Image(object, "Logo", {.place = Placement::At({0, 0.5f}, {ROW_LOGO, ROW_LOGO}, {S::PADDING + ROW_LOGO / 2, 0}),
                                                     .preserveAspect = true});
        // A child of the logo image, so it lies over the logo's place and moves with it.
        Engine::Image* spinner = Kit::Image(control->image->Object(), "Loading",
                                            {.place = Placement::Sized({56, 56}), .color = S::ACCENT,
                                             .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(40)});
        auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
        loading->blob = true;
        loading->image = spinner;
        control->loadingIndicator = loading;
        // The label starts after the logo: PADDING + 110 + SMALL_GAP with a logo, plain PADDING
        // without one.
        left += ROW_LOGO + S::SMALL_GAP;
    }
    // Keeps the label clear of the check box: the margin at the edge, the 84 of the box and a gap
    // before it.
    const float right = S::PADDING + CHECK_BOX + S::GAP;
    // Anchored to all four sides with its pivot at the left, so the label begins at left and is
    // narrower than the row by left + right. A long name thus ends before the check box whatever
    // the row's width.
    Placement labelPlace = {{0, 0}, {1, 1}, {0, 0.5f}, {-(left + right), 0}, {left, 0}};
    control->text = Kit::Label(object, "Label", {.place = labelPlace, .text = S::BODY}, label);
    return control;
}

// The resource the assortment window builds each of its toggles from.
Engine::SceneObject* BuildAssortmentToggle(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // Built with an empty label, since one resource serves for all assortments and the name has to
    // be set on each toggle made from it.
    auto* toggle = BuildToggleRow<Nimbrel::UI::Controls::ToggleControl>(parent, "AssortmentToggle", "", false, {},
                                                                       Cell::Size(-1, TOGGLE_ROW));
    return toggle->Object();
}

// A row of the retailer filter's recycling list.
Engine::SceneObject* BuildRetailerToggleRow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The 8 extra units are the space between rows. The toggle inside is inset by 4 at the top and
    // bottom, so a row of 138 shows 130 and two neighbours are 8 apart, although the list's own
    // spacing is 0.
    Engine::RectTransform* root = Kit::Node(parent, "RetailerToggleRow", Placement::Sized({1080, TOGGLE_ROW + 8}));
    auto* item = root->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();
    auto* row = BuildToggleRow<RetailerToggleControl>(root->Object(), "RetailerToggle", "", true, Placement::Fill({0, 4}));
    // Over the logo and the name: a tap there keeps this retailer alone.
    Placement tapPlace = {{0, 0}, {1, 1}, {0, 0.5f}, {-(S::PADDING + CHECK_BOX + S::GAP), 0}, {0, 0}};
    // Transparent but still a raycast target, so it takes taps without being seen. As a later
    // sibling it covers the logo and the label, and it stops before the check box by the same
    // margin as the label; if it were wider, it would take the box's taps.
    Engine::Image* tap = Kit::Image(row->Object(), "NameButton", {.place = tapPlace, .color = S::CLEAR, .raycastTarget = true});
    row->button = tap->Object()->AddComponent<Engine::Button>();
    // The list deals with the outer item, so the item needs this link to reach the toggle nested
    // inside it.
    item->retailerToggleControl = row;
    return root->Object();
}

// The close bar at the bottom of the filter windows.
void BuildApplyButton(Nimbrel::UI::Views::Window* window) {
    // The offset is to the button's centre: 40 of margin plus half of the height of 130 gives 105,
    // so it covers 40 to 170 above the window's bottom edge.
    Engine::Button* apply = Kit::PlainButton(window->Object(), "ApplyButton",
                                             {.place = Placement::At({0.5f, 0}, {1080 - 2 * S::PADDING, 130}, {0, 40 + 65}),
                                              .background = S::ACCENT,
                                              .label = S::BUTTON.Coloured(S::PANEL),
                                              .applyAppearanceChanges = false},
                                             Localized("ApplyFilters"));
    // The listener asks the Ref for the window at each click and does nothing if it gets null. A
    // captured raw pointer would give no way to notice that the window is gone.
    Engine::Ref<Nimbrel::UI::Views::Window> ref(window);
    apply->onClick.AddListener(window, [ref] {
        if (auto* w = ref.Get()) w->ApplyAndClose(true);
    });
}

// Between the header with its select-all row and the apply button.
Placement ListArea(float top) {
    Placement area = Placement::Fill();
    // The apply button's margin and height plus a gap; these must follow the numbers in
    // BuildApplyButton, or the list would run under the button.
    const float bottom = 40 + 130 + S::GAP;
    area.size = {0, -(top + bottom)};
    // With 300 kept free at the top and 200 at the bottom, the height shrinks by 500 and the
    // centre moves by (200 - 300) / 2 = -50, which leaves exactly those two strips.
    area.position = {0, (bottom - top) / 2};
    return area;
}

// Must equal the height BuildTitleBar gives its bar, because the select-all row hangs directly
// below it.
constexpr float HEADER = S::TITLE_BAR_HEIGHT + 40;

// Stretched across the window with its pivot at the top, so an offset of -HEADER puts its upper
// edge right under the title bar. It lies outside the scrolling area and stays in view while the
// entries move.
Nimbrel::UI::Controls::ToggleControl* BuildSelectAll(Engine::SceneObject* root) {
    return BuildToggleRow<Nimbrel::UI::Controls::ToggleControl>(
        root, "SelectAllToggle", Localized("SelectAll"), false,
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, TOGGLE_ROW}, {0, -HEADER}});
}

Engine::SceneObject* BuildAssortmentFilterWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::AssortmentFilterWindow>("AssortmentFilterWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, Localized("AssortmentFilter"));
    window->selectAllToggle = BuildSelectAll(root);
    // The list begins below the title bar, the select-all row of 130 and a gap of 8, the same gap
    // that separates the toggles in the column.
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Assortments", {.place = ListArea(HEADER + TOGGLE_ROW + 8),
                                                                        .padding = {0, 0, 8, 24}, .gap = 8, .mask = true});
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    window->scrollView = scrollView;
    // Given by name, so the toggles come from the screen registered under ASSORTMENT_TOGGLE; the
    // window and the registration must use the same constant.
    window->toggleTemplate = ASSORTMENT_TOGGLE;
    window->listAnimation = root->AddComponent<Nimbrel::UI::Lists::ListAnimation>();
    BuildApplyButton(window);
    return root;
}

Engine::SceneObject* BuildRetailersFilterWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window =
        Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::OffersRetailersFilterWindow>("OffersRetailersFilterWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(S::MENU_BACKGROUND);
    BuildTitleBar(root, Localized("RetailerFilter"));
    window->selectAllToggle = BuildSelectAll(root);
    // A plain node instead of a scroll column: the list, the loading spinner and the no-results
    // label are siblings in it and share its area.
    Engine::RectTransform* items = Kit::Node(root, "Retailers", ListArea(HEADER + TOGGLE_ROW + 8));
    auto* container = items->Object()->AddComponent<Nimbrel::UI::Lists::ProductScrollViewControl>();
    // The list makes its rows from the resource RETAILER_TOGGLE_ROW. The gap between them is part
    // of the row itself, which is why spacing is 0 here.
    auto* list = Kit::List<Nimbrel::UI::Lists::BasicListAdapter>(
        items->Object(), "List", {.place = Placement::Fill(), .rowResource = RETAILER_TOGGLE_ROW, .spacing = 0, .paddingEnd = 24});
    container->basicListAdapter = list;
    // Created after the list so that it is drawn over it. Its centre is 120 below the top of the
    // area, so it spans 70 to 170 and overlaps the place of the no-results label.
    Engine::Image* spinner = Kit::Image(items->Object(), "Loading",
                                        {.place = Placement::At({0.5f, 1}, {100, 100}, {0, -120}), .color = S::ACCENT,
                                         .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(64)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    container->loadingIndicator = loading;
    window->scrollerControl = container;
    window->noResultsText = Kit::TextLabel(items->Object(), "NoResults",
                                           {.place = Placement::At({0.5f, 1}, {900, 240}, {0, -180}),
                                            .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                                           Localized("NoRetailers"));
    // Starts hidden, so that a list which has not been filled yet does not look like one without
    // retailers.
    window->noResultsText->Object()->SetActive(false);
    BuildApplyButton(window);
    return root;
}

}  // namespace

// Pairs resource names with builder functions. It has to run before one of these names is
// requested, and that includes the two toggle rows, which the filter windows refer to by name.
void RegisterOffersWindowScreens() {
    Engine::Resources::RegisterScreen("Windows/ListOffersWindow", BuildListOffersWindow);
    Engine::Resources::RegisterScreen("Windows/OfferWindow", BuildOfferWindow);
    Engine::Resources::RegisterScreen(ASSORTMENT_TOGGLE, BuildAssortmentToggle);
    Engine::Resources::RegisterScreen(RETAILER_TOGGLE_ROW, BuildRetailerToggleRow);
    Engine::Resources::RegisterScreen("Windows/AssortmentFilterWindow", BuildAssortmentFilterWindow);
    Engine::Resources::RegisterScreen("Windows/OffersRetailersFilterWindow", BuildRetailersFilterWindow);
}

}  // namespace Orvalis::Offers

/*
 * Builds the catalogue module's two viewing windows in code and registers them, with the module
 * root itself, under resource paths. Registration stores only builder functions, so a window's
 * object tree is made and its captions looked up when its builder runs. Each window builder
 * creates the root with its window component, adds the children, and stores pointers to them in
 * the component's fields. The smaller builders for a page, a thumbnail and a viewer page are used
 * once for the first or template object and also handed to the window, which can then make more of
 * the same structure.
 */
#include "modules/catalogs/screens/CatalogsScreens.hpp"

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/controls/CatalogPageGridViewControl.hpp"
#include "modules/catalogs/controls/CatalogViewerPageControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/catalogs/screens/CatalogsListScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/catalogs/windows/CatalogViewerWindow.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Catalogs {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

// Background of both window roots, a little lighter than PLACEHOLDER so that an empty page still
// stands out from the window.
constexpr Engine::Color PAPER{0.96f, 0.96f, 0.96f, 1};

// Style for the buttons that carry a glyph instead of a word: previous and next on the accent
// colour, return and close on a clear background.
ButtonStyle PagerButton(Engine::Color background, Engine::Color label, Cell cell) {
    return {.cell = cell, .background = background, .label = S::GLYPH.Coloured(label), .applyAppearanceChanges = false};
}

// Looks the entry up in the module's string table. Without a localization controller the key
// itself becomes the caption, so the result is still readable text. The string is fixed at the
// time of the call and does not follow a later change of locale.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("CatalogsModule", entry) : entry;
}

constexpr Engine::Color PLACEHOLDER{0.86f, 0.86f, 0.86f, 1};
// Height of the page area in the page view, and the starting height of a page in the scrolling
// viewer. The page view and the grid both derive their cell height from it.
constexpr float PAGE_HEIGHT = 1400;
// Shared by the thumbnail's own cell and the grid's cell size, which have to agree. Three columns
// take 3 x 320 = 960 units plus two gaps. 320 / 452 is about 0.708, close to the A4 ratio of
// 0.707.
constexpr float THUMBNAIL_WIDTH = 320;
constexpr float THUMBNAIL_HEIGHT = 452;

// The picture the page image holds before its first page arrives: a blank in the shape of an
// A4 page, so that the placeholder has a page shape to size itself to.
std::shared_ptr<Engine::Sprite> BlankPage() {
    // Created on the first call and then shared by each page image built here, so changing this
    // sprite or its texture would show in all of them. 124 / 175 is about 0.709, near A4's 0.707.
    static std::shared_ptr<Engine::Sprite> blank = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(124, 175));
    return blank;
}

// A page image stretched over the page area, its loading placeholder as its first child.
Engine::Image* BuildPageImage(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* image = Kit::Image(parent, "Page", {.place = Placement::Fill(), .sprite = BlankPage(), .preserveAspect = true,
                                              .raycastTarget = true});
    Engine::SceneObject* placeholder =
        Kit::Panel(parent ? image->Object() : image->Object(), "Placeholder", {.place = Placement::Fill(), .color = PLACEHOLDER})->Object();
    // A child of the placeholder, so hiding the placeholder hides the mark with it.
    Kit::Label(placeholder, "Loading", {.place = Placement::Fill(), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
               "\xE2\x80\xA6");
    return image;
}

// One thumbnail: the page picture, its number below and a loading mark until it arrives.
CatalogPageGridViewControl* BuildThumbnail(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* button = Kit::Button(parent, "Thumbnail", {.cell = Cell::Size(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT),
                                                     .background = S::PANEL, .label = std::nullopt,
                                                     .applyAppearanceChanges = false});
    Engine::SceneObject* object = button->Object();
    // The control sits on the button's own object, so the object returned through it is the whole
    // thumbnail and can be shown, hidden or placed as one.
    auto* thumbnail = object->AddComponent<CatalogPageGridViewControl>();
    thumbnail->_pageButton = button;
    thumbnail->_pagePreviewImage = Kit::Image(object, "Preview", {.place = Placement::Fill({8, 40}), .preserveAspect = true});
    // No sprite has been set yet, so the picture starts disabled while the loading mark occupies
    // the same area.
    thumbnail->_pagePreviewImage->SetEnabled(false);
    thumbnail->_loadingIndicator =
        Kit::Label(object, "Loading", {.place = Placement::Fill({8, 40}), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)},
                   "\xE2\x80\xA6")->Object();
    // The strip is 40 high to match the 40 used in the insets of the preview and the loading mark.
    // Change the three together, or the number and the picture may overlap.
    thumbnail->_pageNumberTextControl = Kit::TextLabel(object, "PageNumber",
                                                       {.place = Placement::Bottom(40), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});
    return thumbnail;
}

// The title bar (names, share hidden until a file is offered, the page/grid switch, return),
// the page with its placeholder, previous / counter / next below, and the thumbnail grid in
// place of the page view.
Engine::SceneObject* BuildCatalogViewWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::CatalogViewWindow>("CatalogViewWindow", parent);
    Engine::SceneObject* root = window->Object();
    // Relies on the window root already carrying an Image.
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
    // The header and the window point at the same label, so a title written through either one
    // replaces the other's.
    window->_catalogNameHeaderTextControl = header->titleText;
    ButtonStyle small{.cell = Cell::Size(220, S::BUTTON_HEIGHT), .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL),
                      .applyAppearanceChanges = false};
    window->_shareButtonControl = Kit::Button(bar, "ShareButton", small, Localized("Share"));
    window->_gridViewButtonControl = Kit::Button(bar, "GridViewButton", small, Localized("Grid"));
    window->_pageViewButtonControl = Kit::Button(bar, "PageViewButton", small, Localized("Pages"));
    // The window starts in the page view, so the button leading there is hidden and the one
    // leading to the grid is shown. This has to match the grid root being inactive at the end of
    // this builder.
    window->_pageViewButtonControl->Object()->SetActive(false);
    // Held by the window itself, whereas the scrolling viewer gives its close button to the header
    // component.
    window->_returnButtonControl = Kit::Button(bar, "ReturnButton", PagerButton(S::CLEAR, S::INK, Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT)),
                                               "\xC3\x97");

    // The page view: the page area (the page and, during a turn, the outgoing copy over it)
    // and the pager row.
    Engine::SceneObject* pages = Kit::Column(root, "PageView", {.cell = {-1, PAGE_HEIGHT + S::BUTTON_HEIGHT + S::GAP, -1, 1}, .gap = S::GAP,
                                                                 .expandHeight = false})
                                     ->Object();
    // Kept so that the window can swap this subtree with the grid's. Its cell height is the sum of
    // its contents: the page area, one gap and the pager row.
    window->_pageViewerRootGO = pages;
    Engine::SceneObject* area = Kit::Node(pages, "PageArea", Placement::Fill(), {-1, PAGE_HEIGHT, -1, 1})->Object();
    // Clips the page and the outgoing copy to the page area, so that a turn does not draw over the
    // title bar or the pager row.
    area->AddComponent<Engine::RectMask2D>();
    window->_currentPageImage = BuildPageImage(area);
    // The same builder that made the first page, so a page image made later has the same
    // placeholder child and placement.
    window->pageBuilder = BuildPageImage;

    Engine::SceneObject* footer = Kit::Row(pages, "Footer",
                                           {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                            .gap = S::GAP,
                                            .alignment = Engine::TextAnchor::MiddleCenter,
                                            .expandWidth = false})
                                      ->Object();
    window->_previousPageButtonControl = Kit::Button(footer, "PreviousButton", PagerButton(S::ACCENT, S::PANEL, Cell::Size(160, S::BUTTON_HEIGHT)),
                                                     "\xE2\x80\xB9");
    // The label fills a node of fixed width instead of being a cell of the row itself. Going from
    // "9" to "10" therefore does not change the row's widths, and the buttons on either side stay
    // where they are.
    Engine::SceneObject* counter = Kit::Node(footer, "Counter", Placement::Fill(), Cell::Size(300, S::BUTTON_HEIGHT))->Object();
    window->_currentPageTextControl = Kit::TextLabel(counter, "PageNumber",
                                                     {.place = Placement::Fill(), .text = S::BODY.Aligned(Engine::TextAnchor::MiddleCenter)});
    window->_nextPageButtonControl = Kit::Button(footer, "NextButton", PagerButton(S::ACCENT, S::PANEL, Cell::Size(160, S::BUTTON_HEIGHT)),
                                                 "\xE2\x80\xBA");

    // The grid: three thumbnails a row in a scrolling area, made from the template's builder
    // when first shown.
    auto* scroll = Kit::ScrollColumn(root, "GridView", {.cell = {-1, PAGE_HEIGHT + S::BUTTON_HEIGHT + S::GAP, -1, 1}, .mask = true});
    // The scroll area has the same cell height as the page view, so switching between the two
    // leaves the window's layout unchanged.
    Engine::SceneObject* gridRoot = scroll->Object();
    window->_pageGridViewerRootGO = gridRoot;
    Engine::SceneObject* content = scroll->Content()->Object();
    // The scroll content can come with a column layout, which would compete with the grid for the
    // position of the same children, so it is removed first.
    if (auto* column = content->GetComponent<Engine::VerticalLayoutGroup>()) Engine::Destroy(column);
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT});
    grid->SetSpacing({S::GAP, S::GAP});
    // A fixed count keeps three columns whatever the width of the content; further thumbnails add
    // rows downwards.
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    Engine::SceneObject* prefab = BuildThumbnail(content)->Object();
    // An inactive child is skipped by the layout, so the template does not take up the first cell
    // of the grid.
    prefab->SetActive(false);
    window->_pagePreviewInGridPrefab = prefab;
    window->thumbnailBuilder = BuildThumbnail;
    gridRoot->SetActive(false);
    return root;
}

// One page of the scrolling viewer: the picture over a page-coloured placeholder and its
// counter in the lower right corner, as tall as the viewer until the pages take a shape.
UI::CatalogViewerPageControl* BuildViewerPage(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The panel is itself the placeholder: its colour lies behind the picture and shows wherever
    // the picture does not cover it. No separate object has to be hidden when the picture arrives.
    Engine::SceneObject* object = Kit::Panel(parent, "Page", {.place = Placement::Top(PAGE_HEIGHT), .color = PLACEHOLDER})->Object();
    auto* page = object->AddComponent<UI::CatalogViewerPageControl>();
    page->image = Kit::Image(object, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    // Anchored to the lower right corner, with the offset measured to the middle of the box: -136
    // + 240 / 2 = -16 and 56 - 80 / 2 = 16, which leaves a margin of 16 on both sides.
    page->text = Kit::TextLabel(object, "Counter",
                                {.place = Placement::At({1, 0}, {240, 80}, {-136, 56}),
                                 .text = S::BODY.Aligned(Engine::TextAnchor::MiddleRight)});
    return page;
}

// The title bar (names, share hidden until a file is offered, close) over a scroll view of
// the pages, stacked with a gap; the hidden page template sits in the scroll content.
Engine::SceneObject* BuildCatalogViewerWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::CatalogViewerWindow>("CatalogViewerWindow", parent);
    Engine::SceneObject* root = window->Object();
    root->GetComponent<Engine::Image>()->SetColor(PAPER);
    // Height of the title bar. The scroll area below is computed from the same value, so the two
    // meet without a gap or an overlap.
    constexpr float BAR = S::BUTTON_HEIGHT + 2 * S::SMALL_GAP;
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(BAR),
                                         .padding = {S::PADDING, 16, 16, 16},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    window->shareButton = Kit::Button(bar, "ShareButton",
                                      {.cell = Cell::Size(220, S::BUTTON_HEIGHT), .background = S::ACCENT,
                                       .label = S::BUTTON.Coloured(S::PANEL), .applyAppearanceChanges = false},
                                      Localized("Share"));
    header->closeButton = Kit::Button(bar, "CloseButton", PagerButton(S::CLEAR, S::INK, Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT)),
                                      "\xC3\x97");

    // Stretched over the root, then made shorter by the bar and moved down by half of it. With a
    // bar of 120 in a root of 1000, the area is 880 high and its centre lies 60 lower, so it
    // starts just under the bar and ends at the bottom edge.
    Placement below = Placement::Fill();
    below.size = {0, -BAR};
    below.position = {0, -BAR / 2};
    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Pages", {.place = below, .padding = {24, 24, 24, 24}, .gap = 24, .mask = true});
    // Each page keeps the height it is given; the column only stacks them.
    if (auto* column = scroll->Content()->Object()->GetComponent<Engine::VerticalLayoutGroup>()) {
        // If the column controlled heights, it would overwrite the height set on each page; if it
        // expanded them, a short catalogue would be spread over the spare room.
        column->SetChildControlHeight(false);
        column->SetChildForceExpandHeight(false);
    }
    // Added to the scroll area's own object and wired by hand, because the tree is built in code.
    // The window reaches the scrolling through this control.
    auto* scrollView = scroll->Object()->AddComponent<Orvalis::Controls::ScrollViewControl>();
    scrollView->scrollRect = scroll;
    scrollView->applyAppearanceChanges = false;
    window->scrollView = scrollView;
    UI::CatalogViewerPageControl* pageTemplate = BuildViewerPage(scroll->Content()->Object());
    pageTemplate->Object()->SetName("PageTemplate");
    // Kept inactive so that it takes no space at the top of the stacked pages.
    pageTemplate->Object()->SetActive(false);
    window->pageTemplate = pageTemplate;
    window->pageBuilder = BuildViewerPage;
    return root;
}

}  // namespace

// Only queues the step. The favourites manager is added to the settings object when the main scene
// runs its saveables with a context.
void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::CatalogsFavoritesManager>(); });
}

// Makes the module and its windows available by path. No screen is built here; each builder runs
// when its path is asked for, and the paths must match those used by the callers.
void RegisterCatalogsScreens() {
    using namespace ApplicationManagement::Modules;
    // Built when the module opens, so that its texts are in the locale of that moment.
    Engine::Resources::RegisterScreen("Modules/CatalogsModule", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        // The three tabs pair a button name with a view builder and a caption. The captions are
        // looked up inside this function, not at registration, which is what ties them to the
        // locale at opening.
        Module* module = BuildModuleRoot(
            parent, {.name = "CatalogsModule",
                     .tag = "catalogs_module",
                     .appearance = {{0.26f, 0.63f, 0.28f, 1}, {0.11f, 0.40f, 0.15f, 1}},
                     .tabs = {{"HomeButton", BuildCatalogsHomeView, Localized("CatalogsTab")},
                              {"FavoritesButton", BuildCatalogsFavoritesView, Localized("FavoritesTab")},
                              {"SearchButton", BuildCatalogsSearchView, Localized("SearchTab")}}});
        // Added after the module root has been built, so the controller joins an object that
        // already has its module component.
        module->Object()->AddComponent<UI::Views::Catalogs::CatalogsController>();
        return module->Object();
    });
    Engine::Resources::RegisterScreen("Windows/CatalogViewWindow", BuildCatalogViewWindow);
    // Opened by nothing in the app; the developer program shows catalogues in it.
    Engine::Resources::RegisterScreen("Windows/CatalogViewerWindow", BuildCatalogViewerWindow);
    // Adds the list rows and the retailer's catalogue window, so one call to this function
    // registers the screens of the whole module.
    RegisterCatalogsListScreens();
}

}  // namespace Orvalis::Catalogs

/*
 * Builds the banner carousel, the single-banner control and the two promotion windows as object
 * trees in code. Each builder creates the nodes, adds the components and stores them in the fields
 * of the controlling component, which is filled with content later. Small helpers build the pieces
 * that repeat, such as the video player, the title bar, the slides and the dots. The carousel also
 * receives functions that build further slides and dots. The two windows are reached through their
 * registered names, whereas the two controls are built by calling their functions directly.
 */
#include "modules/promotions/screens/BannerScreens.hpp"

#include <algorithm>
#include <cmath>

#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/controls/PromotionControlDragHandler.hpp"
#include "modules/promotions/controls/PromotionControlSlide.hpp"
#include "modules/promotions/controls/SinglePromotionControl.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "modules/promotions/windows/SpecialPromotionWindow.hpp"
#include "shell/settings/FontSizeUpdater.hpp"

namespace Orvalis::Promotions {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::ShapeSprites;

constexpr float DOTS_HEIGHT = 56;
constexpr float DOT_SIZE = 28;
constexpr float ARROW_SIZE = 96;
constexpr Engine::Color ARROW_BACKGROUND{1, 1, 1, 0.7f};

// A ring for the dots of slides not shown (the shown one is a full disc).
std::shared_ptr<Engine::Sprite> Ring(int size) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    // For the dots' size of 28, outer is 14 and inner is 14 - 4 = 10, so the band is four pixels
    // wide; the minimum of 2 takes over below a size of 14.
    float outer = size / 2.f, inner = outer - std::max(2.f, size / 7.f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, which keeps the ring symmetric: at size 28,
            // columns 0 and 27 lie 13.5 to either side of the middle.
            float d = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            // The two factors fade the outer and inner edges over one pixel each. With outer 14
            // and inner 10, a distance of 12 gives full alpha, 13.5 gives 0.5 and stores 127, and
            // 10 or less gives 0.
            float a = std::clamp(outer - d, 0.f, 1.f) * std::clamp(d - inner, 0.f, 1.f);
            texture->SetPixel32(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255)));
        }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// A video player control filling `root`: the still image with the video's picture over it.
VideoPlayerControl* AddVideoPlayerControl(Engine::SceneObject* root, bool looping) {
    auto* control = root->AddComponent<VideoPlayerControl>();
    auto* player = root->AddComponent<Engine::VideoPlayer>();
    // Waking the object must not start playback; it is left to be started explicitly.
    player->SetPlayOnAwake(false);
    player->SetLooping(looping);
    control->_videoPlayer = player;
    control->_imageDisplay = Kit::Image(root, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    Engine::RectTransform* video = Kit::Node(root, "Video", Placement::Fill());
    control->_videoPlayerDisplay = video->Object()->AddComponent<Engine::RawImage>();
    return control;
}

UI::Controls::PromotionControlSlide* BuildSlide(Engine::SceneObject* strip) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Kit::Node(strip, "Slide");
    Engine::SceneObject* object = rect->Object();
    auto* slide = object->AddComponent<UI::Controls::PromotionControlSlide>();
    auto* background = object->AddComponent<Engine::Image>();
    background->SetColor(S::CLEAR);
    slide->backgroundButton = object->AddComponent<Engine::Button>();
    slide->_videoPlayerControl = AddVideoPlayerControl(object, true);
    return slide;
}

// Makes a dot in its unselected state. The sprites are passed in so that the dots share the same
// two instead of drawing a ring texture each.
Nimbrel::UI::Controls::ButtonControl* BuildDot(Engine::SceneObject* row, std::shared_ptr<Engine::Sprite> active,
                                               std::shared_ptr<Engine::Sprite> inactive) {
    Engine::BuildScope scope;
    auto* dot = Kit::Button(row, "Dot", {.cell = Cell::Size(DOT_SIZE, DOT_SIZE), .background = S::ACCENT, .label = std::nullopt});
    // Only the sprite of the active style changes, whereas the next line replaces the whole
    // default style, so nothing Kit::Button set there remains.
    dot->activeStyle.Sprite = active;
    dot->defaultStyle = Nimbrel::UI::Controls::ButtonControl::Style{inactive};
    if (dot->image) dot->image->SetSprite(inactive);
    return dot;
}

// Shared by both arrows, which differ only in place and glyph. Appearance changes are off so that
// the see-through white set here is kept.
ButtonStyle ArrowStyle(Placement place) {
    return {.place = place, .background = ARROW_BACKGROUND, .label = S::GLYPH, .applyAppearanceChanges = false};
}


// The title bar: the bold title taking the spare width, the close button.
void BuildTitleBar(Engine::SceneObject* root) {
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    // The title is the wide cell and the row does not expand its children, so the button keeps its
    // square of S::BUTTON_HEIGHT.
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      "\xC3\x97");
}

// A media node of the window's column: a banner-proportioned video player control.
Engine::SceneObject* MediaRoot(Engine::SceneObject* column, const std::string& name, VideoPlayerControl*& control) {
    Engine::RectTransform* rect = Kit::Node(column, name, {}, Cell::Size(-1, 330));
    control = AddVideoPlayerControl(rect->Object(), true);
    // Starts inactive; whoever fills the control must also activate the node.
    rect->Object()->SetActive(false);
    return rect->Object();
}

// Lays the window out from top to bottom in the order of creation: title bar, scrolling body, link
// row. The body holds banner, name, upper picture, description and lower picture, so moving a
// node's lines moves it on the screen.
Engine::SceneObject* BuildPromotionBannerWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::PromotionBannerWindow>("PromotionBannerWindow", parent);
    Engine::SceneObject* root = window->Object();
    Kit::Arrange(*root, {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP, .expandHeight = false},
                 false);
    BuildTitleBar(root);
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(root, "Body", {.cell = Cell::Size(-1, 1400), .gap = S::GAP, .mask = true});
    Engine::SceneObject* column = scroll->Content()->Object();

    // One variable serves all three media nodes. MediaRoot overwrites it on each call, so it has
    // to be copied to its window field before the next call.
    VideoPlayerControl* player = nullptr;
    window->_bannerVideoPlayerRoot = MediaRoot(column, "Banner", player);
    window->_bannerVideoPlayer = player;
    window->_promotionNameTextRoot =
        Kit::Node(column, "PromotionName", {}, Cell::Size(-1, 80))->Object();
    window->_promotionNameText =
        Kit::TextLabel(window->_promotionNameTextRoot.Get(), "Text", {.place = Placement::Fill(), .text = S::TITLE});
    window->_aboveDescriptionPromotionImageVideoPlayerRoot = MediaRoot(column, "AboveDescription", player);
    window->_aboveDescriptionPromotionImageVideoPlayer = player;
    window->_descriptionTextRoot = Kit::Node(column, "Description", {}, Cell::Size(-1, 600))->Object();
    window->_descriptionText =
        Kit::TextLabel(window->_descriptionTextRoot.Get(), "Text", {.place = Placement::Fill(), .text = S::MESSAGE});
    FontSizeUpdater::Follow(window->_descriptionText->TextComponent());
    window->_belowDescriptionPromotionImageVideoPlayerRoot = MediaRoot(column, "BelowDescription", player);
    window->_belowDescriptionPromotionImageVideoPlayer = player;

    // The links hang on the root and not on the scrolling column, so they stay in place while the
    // body scrolls.
    Engine::SceneObject* links =
        Kit::Row(root, "Links", {.cell = Cell::Size(-1, S::BUTTON_HEIGHT), .gap = S::GAP, .expandWidth = true})->Object();
    for (bool buy : {false, true}) {
        Engine::SceneObject* holder = Kit::Node(links, buy ? "BuyUrl" : "OpenUrl", {}, Cell::Wide(S::BUTTON_HEIGHT))->Object();
        auto* button = Kit::Button(holder, "Button",
                                   {.place = Placement::Fill(), .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL)},
                                   UI::Windows::PromotionBannerWindow::LinkLabel(buy));
        // The holder is hidden, not the button, and the window keeps both, so that it can show
        // either link alone.
        holder->SetActive(false);
        (buy ? window->_buyUrlButtonRoot : window->_openUrlButtonRoot) = holder;
        (buy ? window->_buyUrlButton : window->_openUrlButton) = button;
    }
    return root;
}

// Lays out title bar, banner, scrolling body and link in that order. Here the banner sits outside
// the scrolling part, so it stays in place while the text moves, and pictures go through GifPlayer
// instead of the video control.
Engine::SceneObject* BuildSpecialPromotionWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::SpecialPromotionWindow>("SpecialPromotionWindow", parent);
    Engine::SceneObject* root = window->Object();
    Kit::Arrange(*root, {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING}, .gap = S::GAP, .expandHeight = false},
                 false);
    BuildTitleBar(root);
    Engine::SceneObject* banner = Kit::Node(root, "Banner", {}, Cell::Size(-1, 330))->Object();
    window->bannerGifPlayer = banner->AddComponent<GifPlayer>();
    window->bannerGifPlayer->image = Kit::Image(banner, "Image", {.place = Placement::Fill(), .preserveAspect = true});

    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "Body", {.cell = Cell::Size(-1, 1400), .gap = S::GAP, .mask = true});
    Engine::SceneObject* content = scroll->Content()->Object();
    auto* viewer = scroll->Object()->AddComponent<TextAndImageViewerControl>();
    viewer->scrollRect = scroll;
    Engine::SceneObject* picture = Kit::Node(content, "DescriptionImage", {}, Cell::Size(-1, 330))->Object();
    viewer->imageControl = picture->AddComponent<GifPlayer>();
    viewer->imageControl->image = Kit::Image(picture, "Image", {.place = Placement::Fill(), .preserveAspect = true});
    viewer->textControl = Kit::TextLabel(content, "Text", {.cell = Cell::Size(-1, 600), .text = S::MESSAGE});
    FontSizeUpdater::Follow(viewer->textControl->TextComponent());
    window->scrollView = viewer;

    Engine::SceneObject* holder = Kit::Node(root, "OpenUrl", {}, Cell::Size(-1, S::BUTTON_HEIGHT))->Object();
    window->openUrlButton = Kit::Button(holder, "Button",
                                        {.place = Placement::Fill(), .background = S::ACCENT, .label = S::BUTTON.Coloured(S::PANEL)},
                                        UI::Windows::PromotionBannerWindow::LinkLabel(false));
    // The window is given only the button, so showing the link means activating the button's
    // parent; activating the button alone has no visible effect.
    holder->SetActive(false);
    return root;
}

}  // namespace

// Assembles the carousel in layers: a clipped viewport with the strip of slides, arrows over it,
// dots below and the loading indicator last, on top of the rest. The first slide and the first dot
// are real objects in the tree, handed over as templates.
UI::Controls::PromotionControl* BuildPromotionControl(Engine::SceneObject* parent, const std::string& name,
                                                      const std::string& aeModuleName, const Placement& place,
                                                      const Cell& cell) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Kit::Node(parent, name, place, cell);
    Engine::SceneObject* root = rect->Object();
    auto* carousel = root->AddComponent<UI::Controls::PromotionControl>();
    carousel->aeModuleName = aeModuleName;

    // Stretched over the root but 56 shorter and moved up by 28, so the top edges meet and exactly
    // 56 units stay free below for the dots.
    Engine::RectTransform* viewport =
        Kit::Node(root, "Viewport", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -DOTS_HEIGHT}, {0, DOTS_HEIGHT / 2}});
    viewport->Object()->AddComponent<Engine::RectMask2D>();
    carousel->rootTransform = viewport;

    // The strip's pivot is the middle of its left side, so it grows to the right; the position set
    // next puts that side 540 units left of the viewport's centre.
    Engine::RectTransform* strip = Kit::Node(viewport->Object(), "Strip", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0}});
    strip->SetLocalPosition({-540, 0, 0});
    auto* grid = strip->Object()->AddComponent<Engine::GridLayoutGroup>();
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(1);
    carousel->gridLayout = grid;
    // Gives the drag handler on the same object a surface that catches the pointer without being
    // seen.
    auto* dragSurface = strip->Object()->AddComponent<Engine::Image>();
    dragSurface->SetColor(S::CLEAR);
    carousel->dragHandler = strip->Object()->AddComponent<UI::Controls::PromotionControlDragHandler>();
    carousel->slideTemplate = BuildSlide(strip->Object());
    carousel->slideTemplateBuilder = [](Engine::SceneObject* parentStrip) { return BuildSlide(parentStrip); };

    // The offset is 96 * 0.75 = 72 inwards from the left edge; the right arrow uses -72 from the
    // right edge.
    carousel->prevButton = Kit::PlainButton(viewport->Object(), "PrevButton",
                                            ArrowStyle(Placement::At({0, 0.5f}, {ARROW_SIZE, ARROW_SIZE}, {ARROW_SIZE * 0.75f, 0})),
                                            "\xE2\x80\xB9");
    carousel->nextButton = Kit::PlainButton(viewport->Object(), "NextButton",
                                            ArrowStyle(Placement::At({1, 0.5f}, {ARROW_SIZE, ARROW_SIZE}, {-ARROW_SIZE * 0.75f, 0})),
                                            "\xE2\x80\xBA");

    Engine::SceneObject* dots = Kit::Row(root, "Dots",
                                         {.place = Placement::Bottom(DOTS_HEIGHT),
                                          .gap = S::SMALL_GAP,
                                          .alignment = Engine::TextAnchor::MiddleCenter,
                                          .expandWidth = false,
                                          .expandHeight = false})
                                    ->Object();
    auto active = ShapeSprites::Disc(static_cast<int>(DOT_SIZE));
    auto inactive = Ring(static_cast<int>(DOT_SIZE));
    carousel->selectedSprite = active;
    carousel->unselectedSprite = inactive;
    carousel->slideButtonTemplate = BuildDot(dots, active, inactive);
    // Captures the shared pointers by value, which keeps the two sprites alive for dots built
    // later.
    carousel->slideButtonTemplateBuilder = [active, inactive](Engine::SceneObject* row) { return BuildDot(row, active, inactive); };

    Engine::Image* spinner = Kit::Image(root, "LoadingIndicator",
                                        {.place = Placement::Sized({96, 96}), .color = S::ACCENT, .sprite = ShapeSprites::Disc(64)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    carousel->loadingIndicator = loading;
    return carousel;
}

// A single image and a button under one node, for places that need no strip, arrows or dots. No
// promotion is set here: the control waits for Initialize.
UI::Controls::SinglePromotionControl* BuildSinglePromotionControl(Engine::SceneObject* parent, const std::string& name,
                                                                  const Cell& cell) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Kit::Node(parent, name, {}, cell)->Object();
    auto* control = root->AddComponent<UI::Controls::SinglePromotionControl>();
    // The button is on the root, which has no graphic of its own, so the picture must accept the
    // pointer for it.
    control->image = Kit::Image(root, "Image", {.place = Placement::Fill(), .preserveAspect = true, .raycastTarget = true});
    control->button = root->AddComponent<Engine::Button>();
    Engine::Image* spinner = Kit::Image(root, "LoadingIndicator",
                                        {.place = Placement::Sized({96, 96}), .color = S::ACCENT, .sprite = ShapeSprites::Disc(64)});
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    control->loadingIndicator = loading;
    return control;
}

// Has to run before either window is requested by name. Only the builders are handed over; nothing
// is built here.
void RegisterBannerScreens() {
    Engine::Resources::RegisterScreen("Windows/PromotionBannerWindow", BuildPromotionBannerWindow);
    Engine::Resources::RegisterScreen("Windows/SpecialPromotionWindow", BuildSpecialPromotionWindow);
}

}  // namespace Orvalis::Promotions

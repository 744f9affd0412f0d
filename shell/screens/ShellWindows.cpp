/*
 * Builds the message window, the dialog window and the onboarding bubble, and registers each
 * builder under its resource path. All three start from PanelWindowRoot, which creates the window
 * component on a white panel; the first two add the common title bar, while the bubble has its own
 * row of buttons. The builders then create the controls and store them in the window's fields,
 * leaving titles, messages and most labels empty for later. Each opens a build scope first, so
 * components are enabled only after their fields are set.
 */
#include "shell/screens/ShellWindows.hpp"

#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "shell/settings/FontSizeUpdater.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Screens::ButtonStyle;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::ShapeSprites;
using Nimbrel::UI::Views::Window;

// Shared by the title bar and the onboarding bubble, so both close buttons look the same.
constexpr const char* CLOSE_GLYPH = "\xC3\x97";

// The windows' buttons: a flat colour behind a centred row of the icon and the label.
ButtonStyle WindowButton(Engine::Color background, Engine::Color label, Cell cell, float iconSize = 0) {
    // An iconSize of 0 is the default for buttons without an icon; the dialog's buttons pass 56.
    return {.cell = cell,
            .background = background,
            .label = S::BUTTON.Coloured(label),
            .row = true,
            .padding = {24, 24, 8, 8},
            .gap = S::SMALL_GAP,
            .iconSize = iconSize,
            .applyAppearanceChanges = false};
}
ButtonStyle GlyphButton(float size) { return WindowButton(S::CLEAR, S::INK, Cell::Size(size, size)); }

// A centred white panel whose height follows its padded column of content.
template <class W>
W* PanelWindowRoot(const std::string& name, Engine::SceneObject* parent, Window::WindowSize size, float width,
                   bool columnSetsHeights = true) {
    Engine::SceneObject* root = Kit::Node(parent, name, Placement::Sized({width, 0}))->Object();
    W* window = root->AddComponent<W>();
    window->Size = size;
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->SetColor(S::PANEL);
    // With controlHeight on, the column gives its children their heights. With it off they keep
    // their own: the bubble's 520 message area and 110 button row make a panel of 630 plus one gap
    // and the vertical padding.
    Kit::Arrange(*root,
                 {.padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                  .gap = S::GAP,
                  .expandHeight = false,
                  .controlHeight = columnSetsHeights,
                  .fitHeight = true},
                 false);
    window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(0.25f);
    return window;
}

// The title bar: an optional icon, the bold title taking the spare width, the close button.
Engine::Image* BuildTitleBar(Engine::SceneObject* root, bool withIcon) {
    // Unlike the settings windows' title, this one gets no LocaleText; the header component only
    // receives the label and the button.
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.cell = Cell::Size(-1, S::TITLE_BAR_HEIGHT),
                                         .gap = 20,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    // Created before the title so that it comes first in the row. Without an icon the result is
    // null, so a caller that uses it must pass true.
    Engine::Image* icon = withIcon ? Kit::Image(bar, "TitleBarIcon", {.cell = Cell::Size(64, 64)}) : nullptr;
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::TITLE_BAR_HEIGHT), .text = S::TITLE});
    header->closeButton = Kit::Button(bar, "CloseButton", GlyphButton(S::TITLE_BAR_HEIGHT), CLOSE_GLYPH);
    return icon;
}

Engine::SceneObject* BuildMessageWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = PanelWindowRoot<UI::Windows::MessageWindow>("MessageWindow", parent, Window::WindowSize::Message, 920);
    Engine::SceneObject* root = window->Object();
    window->titleBarIconImage = BuildTitleBar(root, true);

    Engine::SceneObject* body = Kit::Row(root, "Body",
                                         {.gap = S::GAP,
                                          .alignment = Engine::TextAnchor::MiddleLeft,
                                          .expandWidth = false,
                                          .expandHeight = false})
                                    ->Object();
    // The minimum width of 96 keeps a long message from squeezing the icon, as the text beside it
    // takes all the spare width.
    Engine::SceneObject* holder =
        Kit::Node(body, "MessageIcon", {}, {.width = 96, .height = 96, .minWidth = 96})->Object();
    // This image and the spinner below both fill the holder, so they occupy the same 96 by 96
    // square.
    window->messageTypeImage = Kit::Image(holder, "KindImage", {.place = Placement::Fill()});
    Engine::Image* spinner =
        Kit::Image(holder, "LoadingIndicator", {.place = Placement::Fill(), .color = S::ACCENT, .raycastTarget = true});
    // The indicator lives on the spinner's own object and drives that image, so it must be given
    // the image explicitly.
    auto* loading = spinner->Object()->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = spinner;
    window->loadingIndicator = loading;
    // Gives the window one object that contains both the kind image and the spinner.
    window->messageIconHolder = holder;
    window->messageText = Kit::TextLabel(body, "MessageText", {.cell = {.flexibleWidth = 1}, .text = S::BODY});
    FontSizeUpdater::Follow(window->messageText->TextComponent());
    window->button = Kit::Button(root, "ActionButton", WindowButton(S::ACCENT, S::PANEL, Cell::Size(-1, 110)));

    // One disc serves all four message kinds, so the shape doesn't tell them apart; that is left
    // to the colour. The title bar icon starts out in the info colour.
    auto disc = ShapeSprites::Disc(64);
    window->infoSprite = window->successSprite = window->warningSprite = window->errorSprite = disc;
    window->titleBarIconImage->SetSprite(disc);
    window->titleBarIconImage->SetColor(window->infoSpriteColor);
    spinner->SetSprite(disc);
    return root;
}

Engine::SceneObject* BuildDialogWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = PanelWindowRoot<UI::Windows::DialogWindow>("DialogWindow", parent, Window::WindowSize::Small, 920);
    Engine::SceneObject* root = window->Object();
    BuildTitleBar(root, false);
    auto* buttons = Kit::Column(root, "Buttons", {.gap = S::GAP, .expandHeight = false});
    window->buttonsHolder = Engine::RectTransform::Of(buttons->Object());
    // Captures nothing, so the window can keep it and call it after this function has returned. By
    // then the outer scope is gone, hence a scope of its own.
    window->buttonTemplateBuilder = [](Engine::SceneObject* holder) {
        Engine::BuildScope inner;
        return Kit::Button(holder, "DialogButton", WindowButton(S::LIGHT_BUTTON, S::INK, Cell::Size(-1, 120), 56));
    };
    // The template is a real child of the buttons column, so code that walks or counts that
    // column's children meets it too.
    window->buttonTemplate = window->buttonTemplateBuilder(buttons->Object());
    return root;
}

Engine::SceneObject* BuildOnboardingWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    // The bubble sizes its message area itself; the column only stacks what it is given.
    auto* window = PanelWindowRoot<Onboarding::OnboardingWindow>("OnboardingWindow", parent,
                                                                 Window::WindowSize::Onboarding, 876, false);
    Engine::SceneObject* root = window->Object();
    window->rectTransform = Engine::RectTransform::Of(root);

    Engine::ScrollRect* scroll = Kit::ScrollColumn(root, "MessageArea", {.place = Placement::Sized({780, 520})});
    window->messageText = Kit::Label(scroll->Content()->Object(), "MessageText", {.text = S::MESSAGE});
    // Runs after messageText is set; given a null text, Follow would add nothing.
    FontSizeUpdater::Follow(window->messageText.Get());
    // The scroll area, its content and the text are handed over as separate rectangles, since the
    // window sizes the area from outside the layout.
    window->_messageScrollRect = Engine::RectTransform::Of(scroll->Object());
    window->_messageScrollRectContentWindow = scroll->Content();
    window->_messageTextRect = Engine::RectTransform::Of(window->messageText->Object());
    window->_messageScroll = scroll;

    // Skip and close take 110 each, so with all three shown the next button gets 780 - 220 = 560
    // less two gaps.
    Engine::SceneObject* buttons =
        Kit::Row(root, "Buttons", {.place = Placement::Sized({780, 110}), .gap = S::GAP, .expandWidth = false})
            ->Object();
    window->skipButton = Kit::Button(buttons, "SkipButton", GlyphButton(110), "\xE2\x8A\x98");
    window->closeButton = Kit::Button(buttons, "CloseButton", GlyphButton(110), CLOSE_GLYPH);
    // The holder is what the row lays out; the button only fills it, which is why its style has an
    // empty cell and a Fill placement.
    Engine::SceneObject* nextHolder = Kit::Node(buttons, "NextButtonHolder", {}, Cell::Wide(110))->Object();
    ButtonStyle next = WindowButton(S::ACCENT, S::PANEL, {});
    next.place = Placement::Fill();
    window->nextButtonHolder = nextHolder;
    window->nextButton = Kit::Button(nextHolder, "NextButton", next);
    window->nextButtonText = window->nextButton->text.Get();

    // Left out of the column's layout, so the arrow neither gets stacked under the buttons nor
    // adds its 40 to the panel's height.
    Engine::RectTransform* arrow = Kit::Node(root, "Arrow", Placement::Sized({60, 40}), {.ignoreLayout = true});
    Engine::Image* arrowImage = Kit::Image(arrow->Object(), "ArrowRotator",
                                           {.place = Placement::Fill(), .color = S::PANEL, .sprite = ShapeSprites::Arrow(60, 40)});
    // Holder and image are passed separately, so the arrow can be moved by one and turned by the
    // other.
    window->arrowHolder = arrow;
    window->arrowRotator = Engine::RectTransform::Of(arrowImage->Object());
    return root;
}

}  // namespace

// Only hands over the builders; no window is created here.
void RegisterShellWindows() {
    Engine::Resources::RegisterScreen("Windows/MessageWindow", BuildMessageWindow);
    Engine::Resources::RegisterScreen("Windows/DialogWindow", BuildDialogWindow);
    Engine::Resources::RegisterScreen("Windows/OnboardingWindow", BuildOnboardingWindow);
}

}  // namespace Orvalis

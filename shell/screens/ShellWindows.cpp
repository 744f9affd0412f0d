#include "shell/screens/ShellWindows.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis {

namespace {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::TextControl;
using Nimbrel::UI::Views::Window;

constexpr Engine::Color PANEL{1, 1, 1, 1};
constexpr Engine::Color INK{0.13f, 0.13f, 0.13f, 1};
constexpr Engine::Color ACCENT{0.2f, 0.45f, 0.85f, 1};

// A white disc that the message kinds tint with their colours.
std::shared_ptr<Engine::Sprite> DiscSprite() {
    static constexpr int SIZE = 64;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    float r = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(r - d, 0.f, 1.f)});
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// A triangle pointing up, the bubble's arrow towards the object below or above it.
std::shared_ptr<Engine::Sprite> ArrowSprite() {
    static constexpr int W = 60, H = 40;
    auto texture = std::make_shared<Engine::Texture2D>(W, H);
    for (int y = 0; y < H; ++y) {
        float halfWidth = (W / 2.f) * (1.f - (y + 0.5f) / H);
        for (int x = 0; x < W; ++x) {
            float edge = halfWidth - std::fabs(x + 0.5f - W / 2.f);
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(edge + 0.5f, 0.f, 1.f)});
        }
    }
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

Engine::RectTransform* Stretched(const std::string& name, Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

Engine::LayoutElement* Sized(Engine::SceneObject* object, float width, float height) {
    auto* element = object->AddComponent<Engine::LayoutElement>();
    if (width >= 0) element->SetPreferredWidth(width);
    if (height >= 0) element->SetPreferredHeight(height);
    return element;
}

Engine::Text* AddText(Engine::SceneObject* object, float fontSize, Engine::TextAnchor alignment, Engine::Color color) {
    auto* text = object->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

TextControl* AddTextControl(Engine::SceneObject* parent, const std::string& name, float fontSize,
                            Engine::TextAnchor alignment) {
    Engine::SceneObject* object = Engine::RectTransform::Create(name, parent)->Object();
    auto* control = object->AddComponent<TextControl>();
    control->text = AddText(object, fontSize, alignment, INK);
    return control;
}

// A button with a background, a label and an optional icon before it.
ButtonControl* AddButton(Engine::SceneObject* parent, const std::string& name, const std::string& label,
                         Engine::Color background, Engine::Color labelColor, bool withIcon) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    Engine::SceneObject* object = rect->Object();
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor(background);
    auto* control = object->AddComponent<ButtonControl>();
    control->rect = rect;
    control->image = image;
    control->button = object->AddComponent<Engine::Button>();
    control->button->SetTargetGraphic(image);
    control->applyAppearanceChanges = false;
    auto* row = object->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetPadding({24, 24, 8, 8});
    row->SetSpacing(16);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    if (withIcon) {
        Engine::SceneObject* iconObject = Engine::RectTransform::Create("Icon", object)->Object();
        Sized(iconObject, 56, 56);
        control->icon = iconObject->AddComponent<Engine::Image>();
        control->icon->SetRaycastTarget(false);
        control->icon->SetColor(labelColor);
        iconObject->SetActive(false);
    }
    Engine::SceneObject* labelObject = Engine::RectTransform::Create("Label", object)->Object();
    control->text = AddText(labelObject, 40, Engine::TextAnchor::MiddleCenter, labelColor);
    control->text->SetText(label);
    return control;
}

// A centred panel window whose height follows its content, with a title bar and close button.
Engine::RectTransform* BuildPanel(Window* window, Engine::RectTransform* rect, float width) {
    Engine::SceneObject* root = rect->Object();
    rect->SetSizeDelta({width, 0});
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->SetColor(PANEL);
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetPadding({48, 48, 48, 48});
    column->SetSpacing(24);
    column->SetChildForceExpandHeight(false);
    root->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(0.25f);
    return rect;
}

Engine::SceneObject* BuildTitleBar(Engine::SceneObject* root, Nimbrel::UI::Views::WindowHeader* header,
                                   Engine::Image** titleIcon) {
    Engine::SceneObject* bar = Engine::RectTransform::Create("Header", root)->Object();
    Sized(bar, -1, 88);
    auto* row = bar->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    row->SetChildForceExpandWidth(false);
    if (titleIcon) {
        Engine::SceneObject* iconObject = Engine::RectTransform::Create("TitleBarIcon", bar)->Object();
        Sized(iconObject, 64, 64);
        *titleIcon = iconObject->AddComponent<Engine::Image>();
        (*titleIcon)->SetRaycastTarget(false);
    }
    TextControl* title = AddTextControl(bar, "Title", 56, Engine::TextAnchor::MiddleLeft);
    title->text->SetFontStyle(Engine::FontStyle::Bold);
    Sized(title->Object(), -1, 88)->SetFlexibleWidth(1);
    ButtonControl* close = AddButton(bar, "CloseButton", "\xC3\x97", {0, 0, 0, 0}, INK, false);
    Sized(close->Object(), 88, 88);
    header->titleText = title;
    header->closeButton = close;
    return bar;
}

Engine::SceneObject* BuildMessageWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Engine::RectTransform::Create("MessageWindow", parent);
    Engine::SceneObject* root = rect->Object();
    auto* window = root->AddComponent<UI::Windows::MessageWindow>();
    window->Size = Window::WindowSize::Message;
    BuildPanel(window, rect, 920);
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    Engine::Image* titleIcon = nullptr;
    BuildTitleBar(root, header, &titleIcon);
    window->titleBarIconImage = titleIcon;

    Engine::SceneObject* body = Engine::RectTransform::Create("Body", root)->Object();
    auto* row = body->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(24);
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);

    Engine::SceneObject* holder = Engine::RectTransform::Create("MessageIcon", body)->Object();
    Sized(holder, 96, 96)->SetMinWidth(96);
    Engine::SceneObject* kindObject = Stretched("KindImage", holder)->Object();
    window->messageTypeImage = kindObject->AddComponent<Engine::Image>();
    window->messageTypeImage->SetRaycastTarget(false);
    Engine::SceneObject* loadingObject = Stretched("LoadingIndicator", holder)->Object();
    auto* loading = loadingObject->AddComponent<UI::Misc::LoadingIndicator>();
    loading->blob = true;
    loading->image = loadingObject->AddComponent<Engine::Image>();
    loading->image->SetColor(ACCENT);
    window->loadingIndicator = loading;
    window->messageIconHolder = holder;

    TextControl* message = AddTextControl(body, "MessageText", 42, Engine::TextAnchor::MiddleLeft);
    Sized(message->Object(), -1, -1)->SetFlexibleWidth(1);
    window->messageText = message;

    ButtonControl* action = AddButton(root, "ActionButton", "", ACCENT, PANEL, false);
    Sized(action->Object(), -1, 110);
    window->button = action;

    auto disc = DiscSprite();
    window->infoSprite = window->successSprite = window->warningSprite = window->errorSprite = disc;
    window->titleBarIconImage->SetSprite(disc);
    window->titleBarIconImage->SetColor(window->infoSpriteColor);
    loading->image->SetSprite(disc);
    return root;
}

Engine::SceneObject* BuildDialogWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Engine::RectTransform::Create("DialogWindow", parent);
    Engine::SceneObject* root = rect->Object();
    auto* window = root->AddComponent<UI::Windows::DialogWindow>();
    window->Size = Window::WindowSize::Small;
    BuildPanel(window, rect, 920);
    BuildTitleBar(root, root->AddComponent<Nimbrel::UI::Views::WindowHeader>(), nullptr);

    Engine::RectTransform* holder = Engine::RectTransform::Create("Buttons", root);
    auto* column = holder->Object()->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(24);
    column->SetChildForceExpandHeight(false);
    window->buttonsHolder = holder;
    window->buttonTemplateBuilder = [](Engine::SceneObject* buttons) {
        Engine::BuildScope inner;
        ButtonControl* button = AddButton(buttons, "DialogButton", "", {0.94f, 0.94f, 0.94f, 1}, INK, true);
        Sized(button->Object(), -1, 120);
        return button;
    };
    window->buttonTemplate = window->buttonTemplateBuilder(holder->Object());
    return root;
}

Engine::SceneObject* BuildOnboardingWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Engine::RectTransform::Create("OnboardingWindow", parent);
    Engine::SceneObject* root = rect->Object();
    auto* window = root->AddComponent<Onboarding::OnboardingWindow>();
    window->Size = Window::WindowSize::Onboarding;
    BuildPanel(window, rect, 876);
    window->rectTransform = rect;
    // The bubble sizes its message area itself; the column only stacks what it is given.
    root->GetComponent<Engine::VerticalLayoutGroup>()->SetChildControlHeight(false);

    Engine::RectTransform* scrollRect = Engine::RectTransform::Create("MessageArea", root);
    scrollRect->SetSizeDelta({780, 520});
    auto* scroll = scrollRect->Object()->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    Engine::RectTransform* content = Engine::RectTransform::Create("Content", scrollRect->Object());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* contentColumn = content->Object()->AddComponent<Engine::VerticalLayoutGroup>();
    contentColumn->SetChildForceExpandHeight(false);
    content->Object()
        ->AddComponent<Engine::ContentSizeFitter>()
        ->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    Engine::RectTransform* textRect = Engine::RectTransform::Create("MessageText", content->Object());
    window->messageText = AddText(textRect->Object(), 40, Engine::TextAnchor::UpperLeft, INK);
    window->_messageScrollRect = scrollRect;
    window->_messageScrollRectContentWindow = content;
    window->_messageTextRect = textRect;
    window->_messageScroll = scroll;

    Engine::RectTransform* buttonsRect = Engine::RectTransform::Create("Buttons", root);
    buttonsRect->SetSizeDelta({780, 110});
    Engine::SceneObject* buttons = buttonsRect->Object();
    auto* row = buttons->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(24);
    row->SetChildForceExpandWidth(false);
    ButtonControl* skip = AddButton(buttons, "SkipButton", "", {0, 0, 0, 0}, INK, false);
    Sized(skip->Object(), 110, 110);
    ButtonControl* close = AddButton(buttons, "CloseButton", "\xC3\x97", {0, 0, 0, 0}, INK, false);
    Sized(close->Object(), 110, 110);
    Engine::SceneObject* nextHolder = Engine::RectTransform::Create("NextButtonHolder", buttons)->Object();
    Sized(nextHolder, -1, 110)->SetFlexibleWidth(1);
    ButtonControl* next = AddButton(nextHolder, "NextButton", "", ACCENT, PANEL, false);
    Engine::RectTransform* nextRect = next->Object()->GetComponent<Engine::RectTransform>();
    nextRect->SetAnchors({0, 0}, {1, 1});
    nextRect->SetSizeDelta({0, 0});
    window->skipButton = skip;
    window->closeButton = close;
    window->nextButtonHolder = nextHolder;
    window->nextButton = next;
    window->nextButtonText = next->text.Get();
    skip->SetText("\xE2\x8A\x98");

    Engine::RectTransform* arrow = Engine::RectTransform::Create("Arrow", root);
    arrow->SetSizeDelta({60, 40});
    arrow->Object()->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    Engine::RectTransform* rotator = Stretched("ArrowRotator", arrow->Object());
    auto* arrowImage = rotator->Object()->AddComponent<Engine::Image>();
    arrowImage->SetSprite(ArrowSprite());
    arrowImage->SetColor(PANEL);
    arrowImage->SetRaycastTarget(false);
    window->arrowHolder = arrow;
    window->arrowRotator = rotator;
    return root;
}

}  // namespace

void RegisterShellWindows() {
    Engine::Resources::RegisterScreen("Windows/MessageWindow", BuildMessageWindow);
    Engine::Resources::RegisterScreen("Windows/DialogWindow", BuildDialogWindow);
    Engine::Resources::RegisterScreen("Windows/OnboardingWindow", BuildOnboardingWindow);
}

}  // namespace Orvalis

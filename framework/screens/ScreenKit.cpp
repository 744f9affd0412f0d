/*
 * Assembles screen objects from style records. The visible helpers start from Node, which creates
 * the rect, places it and gives it a layout element if its cell asks for one; components and child
 * nodes are added on top. Buttons, toggles and lists are built in two stages around the caller's
 * own component type: the node first, then that component, then a Finish step that fills in its
 * fields. Nothing is kept between calls, so the result depends on the arguments alone.
 */
#include "framework/screens/ScreenKit.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/TextControl.hpp"

namespace Nimbrel::UI::Screens {

void ScreenKit::Place(Engine::RectTransform& rect, const Placement& place) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
}

// A negative value is not passed on, so the element keeps its own default for it, while 0 counts
// as a real size. Cell::Wide(), for example, sets a flexible width of 1 and nothing else.
void ScreenKit::AddCell(Engine::SceneObject& object, const Cell& cell) {
    if (cell.Empty()) return;
    auto* element = object.AddComponent<Engine::LayoutElement>();
    if (cell.width >= 0) element->SetPreferredWidth(cell.width);
    if (cell.height >= 0) element->SetPreferredHeight(cell.height);
    if (cell.flexibleWidth >= 0) element->SetFlexibleWidth(cell.flexibleWidth);
    if (cell.flexibleHeight >= 0) element->SetFlexibleHeight(cell.flexibleHeight);
    if (cell.minWidth >= 0) element->SetMinWidth(cell.minWidth);
    if (cell.ignoreLayout) element->SetIgnoreLayout(true);
}

Engine::Text* ScreenKit::AddText(Engine::SceneObject& object, const TextStyle& style, const std::string& text) {
    auto* label = object.AddComponent<Engine::Text>();
    label->SetFontSize(style.size);
    label->SetFontStyle(style.fontStyle);
    label->SetAlignment(style.alignment);
    label->SetColor(style.color);
    // Labels leave the pointer to what lies behind them, such as the button they name.
    label->SetRaycastTarget(false);
    if (!text.empty()) label->SetText(text);
    return label;
}

// Turns an existing object into a row or column. The style's place, cell and colour are not read
// here, so a caller that uses this directly has to apply those itself.
void ScreenKit::Arrange(Engine::SceneObject& object, const LayoutStyle& style, bool horizontal) {
    // The two group types are siblings, so one branch is cast to their shared base to give the
    // conditional a common type; the setters below then serve both.
    Engine::HorizontalOrVerticalLayoutGroup* group =
        horizontal ? static_cast<Engine::HorizontalOrVerticalLayoutGroup*>(object.AddComponent<Engine::HorizontalLayoutGroup>())
                   : object.AddComponent<Engine::VerticalLayoutGroup>();
    group->SetPadding(style.padding);
    group->SetSpacing(style.gap);
    group->SetChildAlignment(style.alignment);
    group->SetChildForceExpandWidth(style.expandWidth);
    group->SetChildForceExpandHeight(style.expandHeight);
    group->SetChildControlWidth(style.controlWidth);
    group->SetChildControlHeight(style.controlHeight);
    // Just the height is fitted; the width still comes from the placement or from the parent's
    // layout.
    if (style.fitHeight)
        object.AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
            Engine::ContentSizeFitter::FitMode::PreferredSize);
}

// The placement is applied even when a cell is given: in a parent that lays out its children the
// layout may override it, and elsewhere it is what positions the node.
Engine::RectTransform* ScreenKit::Node(Engine::SceneObject* parent, const std::string& name, const Placement& place,
                                       const Cell& cell) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    Place(*rect, place);
    AddCell(*rect->Object(), cell);
    return rect;
}

Engine::RectTransform* ScreenKit::Panel(Engine::SceneObject* parent, const std::string& name,
                                        const PanelStyle& style) {
    Engine::RectTransform* rect = Node(parent, name, style.place, style.cell);
    Engine::SceneObject* object = rect->Object();
    if (style.canvas) object->AddComponent<Engine::Canvas>();
    if (style.canvasGroup) object->AddComponent<Engine::CanvasGroup>();
    // The test is whether a colour was given, not whether it is visible: a fully transparent
    // colour still adds an image.
    if (style.color) object->AddComponent<Engine::Image>()->SetColor(*style.color);
    return rect;
}

Engine::HorizontalLayoutGroup* ScreenKit::Row(Engine::SceneObject* parent, const std::string& name,
                                              const LayoutStyle& style) {
    Engine::SceneObject* object = Panel(parent, name, {.place = style.place, .cell = style.cell, .color = style.color})
                                      ->Object();
    Arrange(*object, style, true);
    // Arrange returns nothing, so the group it has just added is looked up by its concrete type.
    return object->GetComponent<Engine::HorizontalLayoutGroup>();
}

Engine::VerticalLayoutGroup* ScreenKit::Column(Engine::SceneObject* parent, const std::string& name,
                                               const LayoutStyle& style) {
    Engine::SceneObject* object = Panel(parent, name, {.place = style.place, .cell = style.cell, .color = style.color})
                                      ->Object();
    Arrange(*object, style, false);
    return object->GetComponent<Engine::VerticalLayoutGroup>();
}

Engine::ScrollRect* ScreenKit::ScrollColumn(Engine::SceneObject* parent, const std::string& name,
                                            const ScrollColumnStyle& style) {
    Engine::SceneObject* object = Node(parent, name, style.place, style.cell)->Object();
    // Without the mask, content taller than the node is drawn beyond its edges.
    if (style.mask) object->AddComponent<Engine::RectMask2D>();
    auto* scroll = object->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    // The content hangs from the top and grows downwards with what it holds.
    Engine::RectTransform* content = Node(object, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    // Children keep their own heights instead of sharing out spare space, and the content's height
    // follows them. Three children 80 high with a gap of 10 and no padding make it 260 high, which
    // is the length the scroll rect moves over.
    Arrange(*content->Object(),
            {.padding = style.padding, .gap = style.gap, .expandHeight = false, .fitHeight = true}, false);
    scroll->SetContent(content);
    return scroll;
}

Engine::Text* ScreenKit::Label(Engine::SceneObject* parent, const std::string& name, const LabelStyle& style,
                               const std::string& text) {
    return AddText(*Node(parent, name, style.place, style.cell)->Object(), style.text, text);
}

Controls::TextControl* ScreenKit::TextLabel(Engine::SceneObject* parent, const std::string& name,
                                            const LabelStyle& style, const std::string& text) {
    Engine::SceneObject* object = Node(parent, name, style.place, style.cell)->Object();
    auto* control = object->AddComponent<Controls::TextControl>();
    // The text component sits on the control's own object and already holds its string when the
    // control receives it; the string does not pass through the control.
    control->text = AddText(*object, style.text, text);
    return control;
}

Engine::Image* ScreenKit::Image(Engine::SceneObject* parent, const std::string& name, const ImageStyle& style) {
    auto* image = Node(parent, name, style.place, style.cell)->Object()->AddComponent<Engine::Image>();
    if (style.sprite) image->SetSprite(style.sprite);
    image->SetColor(style.color);
    if (style.preserveAspect) image->SetPreserveAspect(true);
    image->SetRaycastTarget(style.raycastTarget);
    return image;
}

// The background image has to be on the node before the button is dressed, because both
// FinishButton and DressButton find it by looking it up on the object.
Engine::RectTransform* ScreenKit::ButtonNode(Engine::SceneObject* parent, const std::string& name,
                                             const ButtonStyle& style) {
    Engine::RectTransform* rect = Node(parent, name, style.place, style.cell);
    rect->Object()->AddComponent<Engine::Image>()->SetColor(style.background);
    return rect;
}

namespace {

// The engine's button on a button node, and its icon and label.
Engine::Button* DressButton(Engine::RectTransform* rect, const ButtonStyle& style, const std::string& label,
                            Engine::Image** icon, Engine::Text** text) {
    Engine::SceneObject* object = rect->Object();
    auto* button = object->AddComponent<Engine::Button>();
    // This is the background that ButtonNode added, so the button's state changes act on it and
    // not on the icon or label.
    button->SetTargetGraphic(object->GetComponent<Engine::Image>());
    // With expansion off, the icon and label keep their own sizes and stay together in the middle
    // instead of being spread across the button.
    if (style.row) {
        ScreenKit::Arrange(*object,
                           {.padding = style.padding,
                            .gap = style.gap,
                            .alignment = Engine::TextAnchor::MiddleCenter,
                            .expandWidth = false,
                            .expandHeight = false},
                           true);
    }
    // The icon is created before the label because the order of children is their order in the
    // row. It takes the label's colour, or white when there is no label.
    if (style.iconSize > 0) {
        Engine::Color tint = style.label ? style.label->color : Engine::Color::White();
        Engine::Image* image =
            ScreenKit::Image(object, "Icon", {.cell = Cell::Size(style.iconSize, style.iconSize), .color = tint});
        // It has no sprite yet. The pointer is still handed out, so that a control can show the
        // icon later.
        image->Object()->SetActive(false);
        if (icon) *icon = image;
    }
    if (style.label) {
        // In a row the layout positions the label, so the default placement is enough; otherwise
        // the label is stretched over the whole button.
        Engine::Text* labelText = style.row ? ScreenKit::Label(object, "Label", {.text = *style.label}, label)
                                            : ScreenKit::Label(object, "Label",
                                                               {.place = Placement::Fill(), .text = *style.label}, label);
        if (text) *text = labelText;
    }
    return button;
}

}  // namespace

// Runs after the control was added to the object, so whatever the control does while being added
// cannot rely on these fields.
void ScreenKit::FinishButton(Controls::ButtonControl& control, Engine::RectTransform* rect, const ButtonStyle& style,
                             const std::string& label) {
    control.rect = rect;
    control.image = rect->Object()->GetComponent<Engine::Image>();
    control.applyAppearanceChanges = style.applyAppearanceChanges;
    Engine::Image* icon = nullptr;
    Engine::Text* text = nullptr;
    control.button = DressButton(rect, style, label, &icon, &text);
    // A style without an icon or label leaves the control's field as it was.
    if (icon) control.icon = icon;
    if (text) control.text = text;
}

Engine::Button* ScreenKit::PlainButton(Engine::SceneObject* parent, const std::string& name,
                                       const ButtonStyle& style, const std::string& label) {
    // No control exists to hold the icon and label, so null is passed for both and they are
    // reachable just as children of the button.
    return DressButton(ButtonNode(parent, name, style), style, label, nullptr, nullptr);
}

// Unlike a button's, the background image is created here and not with the node, so the control is
// added to an object that has no image yet.
void ScreenKit::FinishToggle(Controls::ToggleControl& control, Engine::RectTransform* rect, const ToggleStyle& style,
                             const std::string& label) {
    Engine::SceneObject* object = rect->Object();
    control.rect = rect;
    control.applyAppearanceChanges = style.applyAppearanceChanges;
    control.toggle = object->AddComponent<Engine::Toggle>();
    control.image = object->AddComponent<Engine::Image>();
    control.image->SetColor(style.background);
    control.toggle->SetTargetGraphic(control.image.Get());
    // An inset of 8 becomes a size delta of -16 each way: a toggle 60 by 60 gets a checkmark 44 by
    // 44.
    Engine::Image* check = Image(object, "Checkmark", {.place = Placement::Fill({8, 8}), .color = style.checkmark});
    // The target graphic shows the toggle's interaction states, while this graphic shows whether
    // it is on.
    control.toggle->SetGraphic(check);
    if (style.label) control.text = Label(object, "Label", {.place = Placement::Fill(), .text = *style.label}, label);
}

Engine::InputField* ScreenKit::InputField(Engine::SceneObject* parent, const std::string& name,
                                          const InputFieldStyle& style, const std::string& placeholder) {
    Engine::SceneObject* object = Node(parent, name, style.place, style.cell)->Object();
    auto* background = object->AddComponent<Engine::Image>();
    background->SetColor(style.background);
    auto* field = object->AddComponent<Engine::InputField>();
    field->SetTargetGraphic(background);
    field->SetContentType(style.contentType);
    // The placeholder and the typed text share this placement, so text begins where the
    // placeholder did. An inset of 24 takes 48 off the width, leaving 252 of a field 300 wide, and
    // the full height is kept.
    Placement inside = Placement::Fill({style.inset, 0});
    field->SetPlaceholder(Label(object, "Placeholder", {.place = inside, .text = style.text.Coloured(style.placeholderColor)},
                                placeholder));
    field->SetTextComponent(Label(object, "Text", {.place = inside, .text = style.text}));
    return field;
}

// Builds the part that does not depend on the list's type; the list component is added to this
// same object afterwards, next to the scroll rect.
Engine::RectTransform* ScreenKit::ListNode(Engine::SceneObject* parent, const std::string& name,
                                           const ListStyle& style) {
    Engine::RectTransform* rect = Node(parent, name, style.place, style.cell);
    Engine::SceneObject* object = rect->Object();
    object->AddComponent<Engine::RectMask2D>();
    // An invisible surface over the whole area takes the pointer, so that the empty part below
    // a short list can be dragged (and pulled past the end) as well as its rows.
    object->AddComponent<Engine::Image>()->SetColor(StyleSheet::CLEAR);
    auto* scroll = object->AddComponent<Engine::ScrollRect>();
    bool vertical = style.orientation == Engine::RecyclingListView::Orientation::Vertical;
    // Exactly one axis scrolls, the one the rows run along.
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    // The content keeps a new rect's defaults here, with no placement or layout group as in
    // ScrollColumn.
    scroll->SetContent(Engine::RectTransform::Create("Content", object));
    return rect;
}

// These are set once the list component is already on its object, so it cannot use them while
// being added. The orientation must be the one ListNode used for the scroll axis, which holds
// because List passes both the same style.
void ScreenKit::FinishList(Engine::RecyclingListView& list, const ListStyle& style) {
    list.parameters.rowResource = style.rowResource;
    list.parameters.orientation = style.orientation;
    list.parameters.spacing = style.spacing;
    list.parameters.paddingStart = style.paddingStart;
    list.parameters.paddingEnd = style.paddingEnd;
}

}  // namespace Nimbrel::UI::Screens

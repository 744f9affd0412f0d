#pragma once
// Builds screen objects one node a line. Each helper makes a named child of `parent` from a
// style record and returns the part callers wire up; the records say where the node sits
// (by anchors, or as a cell of its parent's row or column) and how it looks, with the app's
// values in StyleSheet. A builder made of these calls reads as the screen's layout.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/RectOffset.hpp"
#include "engine/ui/recycling/RecyclingListView.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/StyleSheet.hpp"

namespace Engine {
class Button;
class HorizontalLayoutGroup;
class ScrollRect;
class Sprite;
class Text;
class VerticalLayoutGroup;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class TextControl;
}

namespace Nimbrel::UI::Screens {

// Where a node sits in a parent that does not lay it out. The default is a bare rect's.
struct Placement {
    Engine::Vector2 anchorMin{0.5f, 0.5f};
    Engine::Vector2 anchorMax{0.5f, 0.5f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 size{100, 100};  // the size delta: the size itself between equal anchors
    Engine::Vector2 position{0, 0};

    // Stretched over the parent, `inset` in from the sides and from the top and bottom.
    static constexpr Placement Fill(Engine::Vector2 inset = {0, 0}) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset.x, -2 * inset.y}, {0, 0}};
    }
    // A fixed size at the parent's centre, moved by `position`.
    static constexpr Placement Sized(Engine::Vector2 size, Engine::Vector2 position = {0, 0}) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position};
    }
    // A fixed size at one anchor point of the parent ({0, 1} the top left), moved by `position`.
    static constexpr Placement At(Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position = {0, 0}) {
        return {anchor, anchor, {0.5f, 0.5f}, size, position};
    }
    // Between two anchor points, grown (or, negative, shrunk) by `size`.
    static constexpr Placement Span(Engine::Vector2 min, Engine::Vector2 max, Engine::Vector2 size = {0, 0}) {
        return {min, max, {0.5f, 0.5f}, size, {0, 0}};
    }
    // A band `height` high along the parent's top or bottom edge.
    static constexpr Placement Top(float height) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, height}, {0, 0}}; }
    static constexpr Placement Bottom(float height) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, height}, {0, 0}}; }
};

// How a node sits as a cell of its parent's row or column; a value below 0 leaves the
// layout to measure it. An all-default cell adds nothing.
struct Cell {
    float width = -1;
    float height = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    float minWidth = -1;
    bool ignoreLayout = false;

    constexpr bool Empty() const {
        return width < 0 && height < 0 && flexibleWidth < 0 && flexibleHeight < 0 && minWidth < 0 && !ignoreLayout;
    }
    // A fixed size; -1 for either leaves that side to the layout.
    static constexpr Cell Size(float width, float height) { return {width, height}; }
    // A cell that takes the row's spare width, `height` high (-1: measured).
    static constexpr Cell Wide(float height = -1) { return {-1, height, 1}; }
};

struct PanelStyle {
    Placement place{};
    Cell cell{};
    std::optional<Engine::Color> color{};  // a backdrop image of this colour; none, no image
    bool canvas = false;                 // a canvas of its own (drawn and sorted apart)
    bool canvasGroup = false;            // a canvas group (faded as one)
};

struct ImageStyle {
    Placement place{};
    Cell cell{};
    Engine::Color color{1, 1, 1, 1};
    std::shared_ptr<Engine::Sprite> sprite{};
    bool preserveAspect = false;
    bool raycastTarget = false;  // pictures let taps through unless they are asked to stop them
};

struct LayoutStyle {
    Placement place{};
    Cell cell{};
    Engine::RectOffset padding{};
    float gap = 0;
    Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft;
    bool expandWidth = true;  // children share out the spare width
    bool expandHeight = true;
    bool controlWidth = true;  // the group sets its children's widths
    bool controlHeight = true;
    bool fitHeight = false;  // the node's own height follows its content
    std::optional<Engine::Color> color{};
};

struct LabelStyle {
    Placement place{};
    Cell cell{};
    TextStyle text{};
};

struct ButtonStyle {
    Placement place{};
    Cell cell{};
    Engine::Color background = StyleSheet::PANEL;
    std::optional<TextStyle> label = StyleSheet::BUTTON;  // none: no "Label" child
    // Row: the icon and label centred in a row inside `padding`; else the label fills the button.
    bool row = false;
    Engine::RectOffset padding{};
    float gap = 0;
    float iconSize = 0;  // above 0: a hidden "Icon" before the label, shown once given a sprite
    bool applyAppearanceChanges = true;  // takes the open module's colour
};

struct ToggleStyle {
    Placement place{};
    Cell cell{};
    Engine::Color background = StyleSheet::PANEL;
    Engine::Color checkmark = StyleSheet::ACCENT;
    std::optional<TextStyle> label = StyleSheet::BUTTON;
    bool applyAppearanceChanges = true;
};

struct InputFieldStyle {
    Placement place{};
    Cell cell{};
    Engine::Color background = StyleSheet::PANEL;
    TextStyle text = StyleSheet::BODY;
    Engine::Color placeholderColor{0.55f, 0.55f, 0.55f, 1};
    float inset = 24;  // of the text from the field's sides
    Engine::InputField::ContentType contentType = Engine::InputField::ContentType::Standard;
};

struct ScrollColumnStyle {
    Placement place{};
    Cell cell{};
    Engine::RectOffset padding{};  // of the content
    float gap = 0;
    bool mask = false;  // clips the content to the node
};

struct ListStyle {
    Placement place{};
    Cell cell{};
    std::string rowResource{};
    Engine::RecyclingListView::Orientation orientation = Engine::RecyclingListView::Orientation::Vertical;
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;
};

class ScreenKit {
public:
    // A bare node: a rect transform placed as `place` says.
    static Engine::RectTransform* Node(Engine::SceneObject* parent, const std::string& name,
                                       const Placement& place = {}, const Cell& cell = {});
    static Engine::RectTransform* Panel(Engine::SceneObject* parent, const std::string& name,
                                        const PanelStyle& style = {});
    static Engine::HorizontalLayoutGroup* Row(Engine::SceneObject* parent, const std::string& name,
                                              const LayoutStyle& style = {});
    static Engine::VerticalLayoutGroup* Column(Engine::SceneObject* parent, const std::string& name,
                                               const LayoutStyle& style = {});
    // A vertically scrolling column: the scroll rect, and a "Content" child as tall as what it holds.
    static Engine::ScrollRect* ScrollColumn(Engine::SceneObject* parent, const std::string& name,
                                            const ScrollColumnStyle& style = {});
    static Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, const LabelStyle& style = {},
                               const std::string& text = "");
    // A label as a control (its text follows the module's appearance through TextControl).
    static Controls::TextControl* TextLabel(Engine::SceneObject* parent, const std::string& name,
                                            const LabelStyle& style = {}, const std::string& text = "");
    static Engine::Image* Image(Engine::SceneObject* parent, const std::string& name, const ImageStyle& style = {});
    // A button control (or a subclass) with its background image and label.
    template <class T = Controls::ButtonControl>
    static T* Button(Engine::SceneObject* parent, const std::string& name, const ButtonStyle& style = {},
                     const std::string& label = "") {
        Engine::RectTransform* rect = ButtonNode(parent, name, style);
        T* control = rect->Object()->template AddComponent<T>();
        FinishButton(*control, rect, style, label);
        return control;
    }
    // A plain tap target: the background image, the engine's button and the label, no control.
    static Engine::Button* PlainButton(Engine::SceneObject* parent, const std::string& name,
                                       const ButtonStyle& style = {}, const std::string& label = "");
    template <class T = Controls::ToggleControl>
    static T* Toggle(Engine::SceneObject* parent, const std::string& name, const ToggleStyle& style = {},
                     const std::string& label = "") {
        Engine::RectTransform* rect = Node(parent, name, style.place, style.cell);
        T* control = rect->Object()->template AddComponent<T>();
        FinishToggle(*control, rect, style, label);
        return control;
    }
    static Engine::InputField* InputField(Engine::SceneObject* parent, const std::string& name,
                                          const InputFieldStyle& style = {}, const std::string& placeholder = "");
    // A recycling list (a RecyclingListView subclass) over a clipped scroll rect and its "Content".
    template <class L>
    static L* List(Engine::SceneObject* parent, const std::string& name, const ListStyle& style) {
        Engine::RectTransform* rect = ListNode(parent, name, style);
        L* list = rect->Object()->template AddComponent<L>();
        FinishList(*list, style);
        return list;
    }

    // The parts the helpers share, for nodes that carry components of their own first.
    static void Place(Engine::RectTransform& rect, const Placement& place);
    static void AddCell(Engine::SceneObject& object, const Cell& cell);
    static Engine::Text* AddText(Engine::SceneObject& object, const TextStyle& style, const std::string& text = "");
    static void Arrange(Engine::SceneObject& object, const LayoutStyle& style, bool horizontal);

private:
    static Engine::RectTransform* ButtonNode(Engine::SceneObject* parent, const std::string& name,
                                             const ButtonStyle& style);
    static void FinishButton(Controls::ButtonControl& control, Engine::RectTransform* rect, const ButtonStyle& style,
                             const std::string& label);
    static void FinishToggle(Controls::ToggleControl& control, Engine::RectTransform* rect, const ToggleStyle& style,
                             const std::string& label);
    static Engine::RectTransform* ListNode(Engine::SceneObject* parent, const std::string& name,
                                           const ListStyle& style);
    static void FinishList(Engine::RecyclingListView& list, const ListStyle& style);
};

}  // namespace Nimbrel::UI::Screens

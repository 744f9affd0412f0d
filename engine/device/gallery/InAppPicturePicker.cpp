/*
 * Builds a picture list out of UI objects and reports the choice through a callback. Show creates
 * the object, fills its state and calls Build, which wires the rows to Choose and the buttons to
 * Cancel and Confirm. A choice in single mode, Confirm and Cancel all end in Finish, while
 * OnDestroy covers a picker removed from elsewhere. Both test and set finished_, so the callback
 * runs at most once.
 */
#include "engine/device/gallery/InAppPicturePicker.hpp"

#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

namespace Engine {

namespace {

// Heights in units of the 1080-wide layout. The header and footer values also inset the list in
// Build, so the three parts fill the panel without overlapping.
constexpr float ROW_HEIGHT = 120;
constexpr float HEADER_HEIGHT = 160;
constexpr float FOOTER_HEIGHT = 170;
const Color ROW_COLOR(0.96f, 0.96f, 0.96f, 1);
const Color MARKED_COLOR(0.75f, 0.86f, 1.0f, 1);

// The anchors sit on the parent's corners, so the offsets act as margins: offsetMin moves the
// lower left corner inwards with positive values, offsetMax the upper right one with negative
// values.
RectTransform* Stretched(const std::string& name, SceneObject* parent, Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0}) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

Text* Label(SceneObject* parent, const std::string& text, float size, TextAnchor alignment) {
    RectTransform* rect = Stretched("Text", parent, {30, 0}, {-30, 0});
    auto* label = rect->Object()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    // The label lets touches through to the row or button it lies on.
    label->SetRaycastTarget(false);
    return label;
}

// A button along the bottom edge: left or right half.
Button* FooterButton(SceneObject* footer, const std::string& name, const std::string& text, bool right) {
    RectTransform* rect = RectTransform::Create(name, footer);
    rect->SetAnchors({right ? 0.5f : 0.f, 0}, {right ? 1.f : 0.5f, 1});
    // With 25 above and below, a button is 170 - 50 = 120 high; the 20 at each side leaves 40
    // between the two halves.
    rect->SetOffsetMin({20, 25});
    rect->SetOffsetMax({-20, -25});
    auto* background = rect->Object()->AddComponent<Image>();
    background->SetColor(right ? Color(0.16f, 0.45f, 0.85f, 1) : Color(0.88f, 0.88f, 0.88f, 1));
    Text* label = Label(rect->Object(), text, 44, TextAnchor::MiddleCenter);
    if (right) label->SetColor(Color(1, 1, 1, 1));
    return rect->Object()->AddComponent<Button>();
}

}  // namespace

InAppPicturePicker* InAppPicturePicker::Show(const GalleryPickOptions& options, std::vector<std::filesystem::path> pictures,
                                             Done done) {
    RectTransform* root = RectTransform::Create("GalleryPicker");
    auto* picker = root->Object()->AddComponent<InAppPicturePicker>();
    picker->pictures_ = std::move(pictures);
    // One mark for each picture, at the same index; Choose and Confirm rely on the equal lengths.
    picker->marked_.assign(picker->pictures_.size(), false);
    picker->done_ = std::move(done);
    picker->multiple_ = options.multiple;
    // Comes after the fields are set, because Build reads pictures_ and multiple_.
    picker->Build(options);
    Current = picker;
    return picker;
}

void InAppPicturePicker::Build(const GalleryPickOptions& options) {
    SceneObject* root = Object();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    // Laid out for a phone screen 1080 wide, like the app's screens.
    canvas->SetScaleFactor(UISpace::ScreenWidth() / UISpace::DEFAULT_SCREEN_SIZE.x);
    // The shade takes every touch meant for the screens below.
    root->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));

    RectTransform* panel = Stretched("Panel", root, {40, 80}, {-40, -80});
    panel->Object()->AddComponent<Image>()->SetColor(Color(1, 1, 1, 1));

    RectTransform* header = RectTransform::Create("Header", panel->Object());
    header->SetAnchors({0, 1}, {1, 1});
    // Pivot and anchors lie on the panel's top edge, so the height extends downwards from it; the
    // footer does the same upwards from the bottom edge.
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, HEADER_HEIGHT});
    header->SetAnchoredPosition({0, 0});
    Label(header->Object(), options.title, 54, TextAnchor::MiddleLeft)->SetFontStyle(FontStyle::Bold);

    RectTransform* footer = RectTransform::Create("Footer", panel->Object());
    footer->SetAnchors({0, 0}, {1, 0});
    footer->SetPivot({0.5f, 0});
    footer->SetSizeDelta({0, FOOTER_HEIGHT});
    footer->SetAnchoredPosition({0, 0});
    Button* cancel = FooterButton(footer->Object(), "CancelButton", options.cancelText, false);
    cancel->onClick.AddListener(this, [this] { Cancel(); });
    // In single mode a tap on a row already ends the pick, so there is nothing to confirm and the
    // right half stays empty.
    if (multiple_) {
        Button* confirm = FooterButton(footer->Object(), "DoneButton", options.doneText, true);
        confirm->onClick.AddListener(this, [this] { Confirm(); });
    }

    RectTransform* viewport = Stretched("List", panel->Object(), {0, FOOTER_HEIGHT}, {0, -HEADER_HEIGHT});
    viewport->Object()->AddComponent<Image>()->SetColor(Color(1, 1, 1, 1));
    // Cuts off rows scrolled past the viewport, which would otherwise be drawn over the header and
    // footer.
    viewport->Object()->AddComponent<RectMask2D>();
    auto* scroll = viewport->Object()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", viewport->Object());
    content->SetAnchors({0, 1}, {1, 1});
    // Hung from the top edge, so the content grows downwards as rows are added and the list starts
    // at the first one.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* rows = content->Object()->AddComponent<VerticalLayoutGroup>();
    rows->SetSpacing(8);
    rows->SetPadding({20, 20, 10, 10});
    rows->SetChildControlWidth(true);
    // Rows take the preferred height of their LayoutElement and are not stretched to fill spare
    // room. The fitter then makes the content as tall as its rows: three of them need 3 * 120 + 2
    // * 8 = 376 plus the padding, and that height is what the ScrollRect scrolls.
    rows->SetChildControlHeight(true);
    rows->SetChildForceExpandHeight(false);
    content->Object()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    // The message takes the place of the rows, as the loop below does not run for an empty list.
    if (pictures_.empty()) Label(content->Object(), options.emptyText, 40, TextAnchor::MiddleCenter)
                               ->Object()->AddComponent<LayoutElement>()->SetPreferredHeight(ROW_HEIGHT);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        RectTransform* row = RectTransform::Create("Picture " + std::to_string(i), content->Object());
        row->Object()->AddComponent<LayoutElement>()->SetPreferredHeight(ROW_HEIGHT);
        auto* background = row->Object()->AddComponent<Image>();
        background->SetColor(ROW_COLOR);
        // Pushed for each picture in order, so a background has the same index as its path and its
        // mark.
        rowBackgrounds_.push_back(background);
        Label(row->Object(), pictures_[i].filename().string(), 40, TextAnchor::MiddleLeft);
        int index = static_cast<int>(i);
        // The index is captured by value, so each row keeps its own number after the loop has
        // moved on.
        row->Object()->AddComponent<Button>()->onClick.AddListener(this, [this, index] { Choose(index); });
    }
}

void InAppPicturePicker::Choose(int index) {
    // Taps that arrive after the pick has ended are ignored, as are indexes outside the list.
    if (finished_ || index < 0 || index >= static_cast<int>(pictures_.size())) return;
    if (!multiple_) {
        Finish({pictures_[static_cast<std::size_t>(index)].string()});
        return;
    }
    // A second tap on the same row takes the mark away again.
    marked_[static_cast<std::size_t>(index)] = !marked_[static_cast<std::size_t>(index)];
    // The mark counts even if the background object is gone; only the colour change is skipped.
    if (Image* background = rowBackgrounds_[static_cast<std::size_t>(index)].Get())
        background->SetColor(marked_[static_cast<std::size_t>(index)] ? MARKED_COLOR : ROW_COLOR);
}

// An index outside the list is simply not marked.
bool InAppPicturePicker::IsMarked(int index) const {
    return index >= 0 && index < static_cast<int>(marked_.size()) && marked_[static_cast<std::size_t>(index)];
}

// Paths come out in list order, not in the order of the taps: marking row 2 and then row 0 gives
// row 0 first. With nothing marked the list is empty, the same answer as a cancel.
void InAppPicturePicker::Confirm() {
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (marked_[i]) chosen.push_back(pictures_[i].string());
    Finish(std::move(chosen));
}

void InAppPicturePicker::Cancel() { Finish({}); }

void InAppPicturePicker::Finish(std::vector<std::string> chosen) {
    if (finished_) return;
    // Set before Destroy, so the OnDestroy that follows finds the pick ended and does not answer a
    // second time.
    finished_ = true;
    // Moved to a local because the callback runs after the object has been given up for
    // destruction, when members should no longer be needed.
    Done done = std::move(done_);
    done_ = nullptr;
    if (Object()) {
        // Hidden first, so the picker is off the screen whenever the destruction takes effect.
        Object()->SetActive(false);
        Destroy(Object());
    }
    if (done) done(std::move(chosen));
}

// Reached with finished_ still false when the object is destroyed without Finish. The empty answer
// is needed even then: without it GalleryPicker's task would not complete and its open flag would
// refuse later picks.
void InAppPicturePicker::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done({});
}

}  // namespace Engine

/*
 * Keeps a list of options with a selected index, mirrors the selection in a caption, and builds a
 * popup list on demand. Changes to the options, the index or the caption widgets end in
 * RefreshShownValue. Show creates two objects under the root canvas, a blocker and above it a list
 * of toggles; a toggle sets the value and closes the popup, while the blocker just closes it. Hide
 * discards both, and disabling or destroying the dropdown goes through it too.
 */
#include "engine/ui/widgets/Dropdown.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Toggle.hpp"

namespace Engine {

namespace {

void Stretch(RectTransform* rect) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// A canvas that sorts above the screens, so the list and its blocker cover them.
void SortAbove(SceneObject* object, int order) {
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

// The reference is cleared even when the object has already gone, so a repeated call does nothing.
void Discard(Ref<SceneObject>& ref) {
    if (SceneObject* object = ref.Get()) {
        object->SetActive(false);
        Destroy(object);
    }
    ref = nullptr;
}

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

// Clamps to the option range: with 3 options, 7 selects index 2. An unchanged index returns early,
// so no callback is raised, and the caption is updated before listeners run.
void Dropdown::Set(int value, bool sendCallback) {
    if (options_.empty()) return;
    int clamped = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = nullptr;
    // The clamp covers a list replaced by a shorter one: with value_ at 5 and 3 options, option 2
    // is shown and value_ itself stays.
    if (!options_.empty()) shown = &options_[static_cast<std::size_t>(std::clamp(value_, 0, static_cast<int>(options_.size()) - 1))];
    if (Text* caption = captionText_.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        // Without a sprite the image is switched off instead of being left with nothing to show.
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options_.empty()) return;
    RectTransform* own = GetRectTransform();
    Canvas* canvas = Object()->GetComponentInParent<Canvas>();
    if (!own || !canvas) return;
    SceneObject* root = canvas->RootCanvas()->Object();

    // Taps anywhere outside the list land on the blocker and close it.
    RectTransform* blocker = RectTransform::Create("Blocker", root);
    Stretch(blocker);
    // One step below the list, so the blocker covers the screens but not the items.
    SortAbove(blocker->Object(), LIST_SORTING_ORDER - 1);
    // Invisible, but gives taps something to hit.
    blocker->Object()->AddComponent<Image>()->SetColor(Color::Clear());
    auto* blockerButton = blocker->Object()->AddComponent<Button>();
    blockerButton->SetTransition(Selectable::Transition::None);
    blockerButton->onClick.AddListener(this, [this] { Hide(); });
    blocker_ = blocker->Object();

    RectTransform* list = RectTransform::Create("Dropdown List", root);
    SortAbove(list->Object(), LIST_SORTING_ORDER);
    list->Object()->AddComponent<Image>();
    Engine::Rect ownRect = own->GetRect();
    float height = itemHeight_ * static_cast<float>(options_.size());
    list->SetSizeDelta({ownRect.width, height});
    // Below the dropdown, or above it when the screen ends first.
    auto corners = own->GetWorldCorners();
    float scale = canvas->ScaleFactor();
    // The list height is in canvas units and the corners are in world space, hence the scale. With
    // the lower edge at 100, a height of 80 and a scale of 1.5, the list would end at -20, so it
    // opens upwards.
    if (corners[0].y - height * scale >= 0) {
        list->SetPivot({0, 1});
        list->SetPosition(Vector3(corners[0]));
    } else {
        list->SetPivot({0, 0});
        list->SetPosition(Vector3(corners[1]));
    }
    list_ = list->Object();

    float fontSize = captionText_ ? captionText_->FontSize() : 14;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        RectTransform* item = RectTransform::Create("Item " + std::to_string(i) + ": " + options_[i].text, list->Object());
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, itemHeight_});
        // Items are anchored to the list's top edge and stack downwards: with a height of 20, the
        // third sits at -40.
        item->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        auto* background = item->Object()->AddComponent<Image>();
        auto* toggle = item->Object()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(background);

        RectTransform* label = RectTransform::Create("Item Label", item->Object());
        Stretch(label);
        auto* text = label->Object()->AddComponent<Text>();
        text->SetColor(Color::Black());
        text->SetFontSize(fontSize);
        text->SetText(options_[i].text);
        // Lets a tap on the label reach the item's toggle.
        text->SetRaycastTarget(false);

        // Marked silently and before the listener is added, so showing the current option does not
        // count as a pick.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        int index = static_cast<int>(i);
        // The bool is ignored, so switching the current option's toggle off also counts as a pick
        // and closes the list. The index is captured by value because the listener outlives the
        // loop.
        toggle->onValueChanged.AddListener(this, [this, index](bool) { OnSelectItem(index); });
    }
}

void Dropdown::Hide() {
    // Also checks the blocker, so that one left without its list is still removed.
    if (!IsExpanded() && !blocker_) return;
    Discard(list_);
    Discard(blocker_);
}

void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
    Select();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    Show();
}

void Dropdown::OnKeyDown(KeyEventData& eventData) {
    // Escape is used up just while the list is open; otherwise the event is left unused.
    if (eventData.key == Key::Escape && IsExpanded()) {
        eventData.Use();
        Hide();
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The popup hangs under the root canvas, so it has to be removed explicitly when the dropdown
    // is switched off.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace Engine

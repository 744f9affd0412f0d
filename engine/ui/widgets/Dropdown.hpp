#pragma once
// A choice of one option from a list: the caption shows the chosen option; a click opens a
// pop-up list over everything else (with a screen-wide blocker under it that closes it), and
// picking an item sets the value. The value is the option's index.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/widgets/Selectable.hpp"

namespace Engine {

class Image;
class Sprite;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public IKeyDownHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    static constexpr int LIST_SORTING_ORDER = 30000;
    static constexpr float DEFAULT_ITEM_HEIGHT = 60;

    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Empties the list; the value goes back to 0 without notifying.
    void ClearOptions();

    int Value() const { return value_; }
    // Clamped to the options; listeners hear only a real change.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* text);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float height) { itemHeight_ = height > 0 ? height : DEFAULT_ITEM_HEIGHT; }
    // Puts the chosen option's text and image on the caption.
    void RefreshShownValue();

    // The pop-up list.
    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    SceneObject* ListObject() const { return list_.Get(); }
    SceneObject* BlockerObject() const { return blocker_.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    // Escape closes an open list (the back key does not go further).
    void OnKeyDown(KeyEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool sendCallback);
    void OnSelectItem(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    float itemHeight_ = DEFAULT_ITEM_HEIGHT;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace Engine

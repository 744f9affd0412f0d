#pragma once
// One editable item of a shopping list: its text, its quantity with plus and minus buttons,
// and a delete button. Every end of editing and every quantity step is reported to the owner.
#include <functional>

#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"
#include "modules/promotions/tags/Tag.hpp"

namespace Nimbrel::UI::Controls {

class ButtonControl;
class InputFieldControl;
class TextControl;

class TagControl : public Control {
public:
    using Callback = std::function<void(TagControl*)>;

    // Set on the screen resource.
    Engine::Ref<ButtonControl> deleteButton;
    Engine::Ref<InputFieldControl> inputField;
    bool hasQuantity = true;
    Engine::Ref<ButtonControl> increaseQuantityButton;
    Engine::Ref<ButtonControl> decreaseQuantityButton;
    Engine::Ref<TextControl> quantityText;

    // Shows the tag; both callbacks replace earlier ones.
    void Initialize(const Orvalis::User::Tag& tag, Callback onChanged, Callback onDeleted);
    // The text trimmed and the row's quantity (1 for a row without quantity).
    Orvalis::User::Tag GetTag() const;
    int Quantity() const { return quantity; }

    // Puts the keyboard into the item's text.
    void Focus() override;

    void IncreaseQuantity();
    void DecreaseQuantity();
    void Delete();
    void OnTextEdited(const std::string& text);

    // Component
    void Awake() override;

private:
    std::string Text() const;
    void ShowQuantity();
    void LogEvent(const std::string& eventName, const std::string& value) const;

    int quantity = -1;
    Callback onChangedCallback;
    Callback onDeletedCallback;
};

}  // namespace Nimbrel::UI::Controls

/*
 * Keeps one editable row and its owner in step. Initialize fills the field silently and stores the
 * two callbacks; after that, edits, quantity steps and deletion each end by calling the owner,
 * which can read the row back through GetTag. The quantity lives here as a number, while the text
 * lives in the input field.
 */
#include "modules/promotions/controls/TagControl.hpp"

#include <algorithm>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "shell/modules/Module.hpp"

namespace Nimbrel::UI::Controls {

namespace {

bool IsBlank(const std::string& text) { return ::ExtensionMethods::TryTrim(text).empty(); }

}  // namespace

void TagControl::Awake() {
    Engine::Ref<TagControl> self(this);
    if (auto* button = deleteButton.Get()) button->OnClick().AddListener(this, [self] {
        if (self) self->Delete();
    });
    if (auto* input = inputField.Get(); input && input->InputField())
        input->InputField()->onEndEdit.AddListener(this, [self](std::string text) {
            if (self) self->OnTextEdited(text);
        });
    // hasQuantity is read once here, so it has to be set before Awake for the two buttons to be
    // connected.
    if (hasQuantity) {
        if (auto* button = increaseQuantityButton.Get()) button->OnClick().AddListener(this, [self] {
            if (self) self->IncreaseQuantity();
        });
        if (auto* button = decreaseQuantityButton.Get()) button->OnClick().AddListener(this, [self] {
            if (self) self->DecreaseQuantity();
        });
    }
}

void TagControl::Initialize(const Orvalis::User::Tag& tag, Callback onChanged, Callback onDeleted) {
    // Silent, so that filling the row is not taken for an edit by the user.
    if (auto* input = inputField.Get()) input->SetValueWithoutNotify(tag.Text());
    quantity = tag.Quantity();
    ShowQuantity();
    onChangedCallback = std::move(onChanged);
    onDeletedCallback = std::move(onDeleted);
}

std::string TagControl::Text() const {
    auto* input = inputField.Get();
    return input && input->InputField() ? input->InputField()->GetText() : std::string();
}

// A row without quantity passes -1 instead of its stored number.
Orvalis::User::Tag TagControl::GetTag() const { return Orvalis::User::Tag(Text(), hasQuantity ? quantity : -1); }

void TagControl::Focus() {
    auto* input = inputField.Get();
    Engine::InputField* field = input ? input->InputField() : nullptr;
    if (!field) return;
    field->Select();
    field->ActivateInputField();
}

void TagControl::ShowQuantity() {
    if (auto* text = quantityText.Get()) text->SetText(std::to_string(quantity));
}

void TagControl::LogEvent(const std::string& eventName, const std::string& value) const {
    auto* module = GetModule();
    Orvalis::EventLogging::AnalyticsEvent::Log(module ? module->ModuleTag() : "promotions_module", eventName, value);
}

void TagControl::OnTextEdited(const std::string& text) {
    std::string trimmed = ::ExtensionMethods::TryTrim(text);
    // The trimmed text goes back into the field before the owner is called, so "  milk " is read
    // as "milk".
    if (auto* input = inputField.Get()) input->SetValueWithoutNotify(trimmed);
    // Emptied text is not logged, but the owner still hears of it.
    if (!trimmed.empty()) LogEvent("shopping_list_item_add", trimmed);
    if (onChangedCallback) onChangedCallback(this);
}

void TagControl::IncreaseQuantity() {
    if (!hasQuantity) return;
    ++quantity;
    ShowQuantity();
    if (!IsBlank(Text())) LogEvent("shopping_list_item_quantity", ::ExtensionMethods::TryTrim(Text()) + " increase");
    if (onChangedCallback) onChangedCallback(this);
}

void TagControl::DecreaseQuantity() {
    if (!hasQuantity) return;
    // The floor is 1: 3 becomes 2 and 1 stays 1, and the owner is called in both cases.
    quantity = std::max(1, quantity - 1);
    ShowQuantity();
    if (!IsBlank(Text())) LogEvent("shopping_list_item_quantity", ::ExtensionMethods::TryTrim(Text()) + " decrease");
    if (onChangedCallback) onChangedCallback(this);
}

void TagControl::Delete() {
    if (!IsBlank(Text())) LogEvent("shopping_list_item_remove", ::ExtensionMethods::TryTrim(Text()));
    // The callback comes last, since the owner may destroy the row in it.
    if (onDeletedCallback) onDeletedCallback(this);
}

}  // namespace Nimbrel::UI::Controls

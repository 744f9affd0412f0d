#pragma once
// One invoice row: the title with the store and brand below it, and the invoice and
// guarantee icons, filled from its invoice. A tap opens the record's photos; the row follows
// the store's changes to its record while it is shown.
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoiceControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Text> titleText;  // rich text
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::SceneObject> invoiceIconGO;
    Engine::Ref<Engine::SceneObject> guaranteeIconGO;
    Engine::Ref<Engine::RectTransform> rect;

    // Shows a copy of the record; one with a blank Id leaves the row empty. The texts the user
    // typed show as typed, markup and all.
    void Initialize(Invoice invoice);
    // Opens the photo viewer for a copy of the row's record.
    void OnButtonClick();
    void Instance_OnInvoiceAddedOrUpdated(Invoice addedOrUpdatedInvoice);

    const Invoice& Data() const { return data; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Invoice data;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule

/*
 * Shows one invoice as a row of text and icons and opens it in the image viewer when clicked. The
 * held invoice drives everything: Initialize replaces it and redraws, and the click handler reads
 * it at the moment of the click. While enabled, the control listens to the store and redraws when
 * an event carries the id it holds.
 */
#include "modules/invoices/controls/InvoiceControl.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "framework/utilities/RichTextUtility.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// True for an absent, empty or whitespace-only text.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::string_view(*text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// Dereferences without a check, so callers must rule out an absent text with IsBlank first.
std::string Typed(const std::optional<std::string>& text) { return Utility::RichTextUtility::Escape(*text); }

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void InvoiceControl::Awake() {
    Control::Awake();
    if (Engine::Button* b = button.Get()) b->onClick.AddListener(this, [this] { OnButtonClick(); });
}

void InvoiceControl::OnEnable() {
    if (auto* store = User::InvoicesDataManager::Instance.Get()) {
        // Unsubscribing first keeps a repeated enable from leaving two subscriptions.
        store->OnInvoiceAddedOrUpdated.Unsubscribe(this, &InvoiceControl::Instance_OnInvoiceAddedOrUpdated);
        store->OnInvoiceAddedOrUpdated.Subscribe(this, &InvoiceControl::Instance_OnInvoiceAddedOrUpdated);
    }
    // The parameter is taken by value, so Initialize moves from a copy and not from the field it
    // assigns.
    Initialize(data);
}

void InvoiceControl::OnDisable() {
    if (auto* store = User::InvoicesDataManager::Instance.Get())
        store->OnInvoiceAddedOrUpdated.Unsubscribe(this, &InvoiceControl::Instance_OnInvoiceAddedOrUpdated);
}

void InvoiceControl::Instance_OnInvoiceAddedOrUpdated(Invoice addedOrUpdatedInvoice) {
    // A control without a valid invoice ignores store events, whatever id they carry.
    if (data.IsValid() && addedOrUpdatedInvoice.Id == data.Id) Initialize(std::move(addedOrUpdatedInvoice));
}

void InvoiceControl::OnButtonClick() {
    if (!data.IsValid()) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* viewer = windows ? windows->GetWindow<InvoiceImageViewerWindow>() : nullptr) viewer->OpenInvoice(data);
}

void InvoiceControl::Initialize(Invoice invoice) {
    // Clearing comes before the validity check, so an invalid invoice leaves an empty row instead
    // of the previous one's text and icons.
    if (Engine::Text* title = titleText.Get()) title->SetText("");
    SetShown(invoiceIconGO, false);
    SetShown(guaranteeIconGO, false);
    data = std::move(invoice);
    if (!data.IsValid()) return;

    std::string main = IsBlank(data.Title) ? "" : Typed(data.Title);
    std::string sub;
    if (!IsBlank(data.Store) && !IsBlank(data.Brand))
        sub = Typed(data.Store) + ", " + Typed(data.Brand);
    else if (!IsBlank(data.Store))
        sub = Typed(data.Store);
    else if (!IsBlank(data.Brand))
        sub = Typed(data.Brand);

    // Title "TV" with store "Shop" and a blank brand gives a bold TV above a grey Shop; with the
    // title blank too, Shop moves up and becomes the bold line.
    std::string shown;
    if (!main.empty() && !sub.empty())
        shown = "<b>" + main + "</b>\n<color=grey>" + sub + "</color>";
    else if (!main.empty() || !sub.empty())
        shown = "<b>" + (main.empty() ? sub : main) + "</b>";
    if (Engine::Text* title = titleText.Get()) title->SetText(shown);

    // InvoiceAndGuarantee satisfies both conditions and lights both icons.
    SetShown(invoiceIconGO,
             data.ContentType == InvoiceContentType::Invoice || data.ContentType == InvoiceContentType::InvoiceAndGuarantee);
    SetShown(guaranteeIconGO, data.ContentType == InvoiceContentType::Guarantee ||
                                  data.ContentType == InvoiceContentType::InvoiceAndGuarantee);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule

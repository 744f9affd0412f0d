#pragma once
// The invoice photos' screens: the plain picture viewer, the invoice viewer with its paging,
// edit, delete-photo and forward buttons, the camera's capture panel and one photo slot.
namespace Engine {
class SceneObject;
}
namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {
class InvoiceImageControl;
}

namespace Orvalis::Invoices {

// "Windows/ImageViewerWindow", "Windows/InvoiceImageViewerWindow" and the capture panel.
void RegisterInvoiceImageScreens();

// One photo slot (a square button showing the picture), for the edit window's strip.
UI::Views::InvoicesAndGuaranteesModule::InvoiceImageControl* BuildInvoiceImageControl(Engine::SceneObject* parent);

}  // namespace Orvalis::Invoices

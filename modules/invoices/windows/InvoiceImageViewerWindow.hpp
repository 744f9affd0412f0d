#pragma once
// The viewer a tap on an invoice row opens: it loads the record's photos behind a loading
// message that cannot be closed, pages through them, and offers delete-photo and forward.
// Forwarding brings every photo down to 1920 pixels a side, encodes it as JPEG at quality 75 and builds the share document from them in the record's photo order, then hands
// the file to the share sheet with the name of the record's kind as subject.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "modules/invoices/windows/ImageViewerWindow.hpp"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis {

class InvoiceImageViewerWindow : public ImageViewerWindow {
public:
    using Invoice = UI::Views::InvoicesAndGuaranteesModule::Invoice;
    using TextureList = std::vector<std::shared_ptr<Engine::Texture2D>>;

    static constexpr int SHARE_IMAGE_SIZE = 1920;
    static constexpr int SHARE_IMAGE_QUALITY = 75;
    // Before the photos are asked for, and before the viewer shows once they are in.
    static constexpr double LOADING_DELAY_SECONDS = 0.75;
    static constexpr double SHOW_DELAY_SECONDS = 0.1;

    // Set on the screen resource.
    std::string _currencySign = "$";
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _nextImageButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _previousImageButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _editInvoiceButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _deleteInvoiceButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _forwardInvoiceButtonControl;

    // Loads the record's photos (the viewer hidden meanwhile) and shows the first.
    void OpenInvoice(const Invoice& invoice);

    void NextImageButtonClicked();
    void PreviousImageButtonClicked();
    void CurrentImageIndexChanged(int index);
    void SetCurrentImage(std::shared_ptr<Engine::Sprite> sprite);
    void OnImagesLoaded(TextureList loaded);
    void OnImagesLoadingError(const std::string& error);

    // Opens the edit window for a copy of the record and closes the viewer.
    void EditInvoiceButtonClicked();
    void DeleteInvoiceImageButtonClicked();
    void ForwardInvoiceButtonClicked();
    void OnForwardInvoicePDFGenerationSuccess(const std::string& path);

    // The data lines of the shared document: title (always), store, total cost with the sign,
    // purchase date and time, guarantee length; none for a record without an id.
    static std::vector<std::string> GetInvoiceShareTextList(const Invoice& invoiceData, const std::string& currencySign);

    const Invoice& Data() const { return data; }
    const TextureList& Images() const { return images; }
    int CurrentImageIndex() const { return currentImageIndex; }

    // Component
    void Awake() override;

private:
    struct ForwardJob;

    Engine::Task<void> LoadRoutine(std::uint64_t opening, Invoice invoice);
    static bool Stale(const Engine::Ref<InvoiceImageViewerWindow>& self, std::uint64_t number);
    void OnImageDeleted(const std::vector<std::string>& deletedIds);
    void EncodeAndBuild(const std::shared_ptr<ForwardJob>& job);
    void BuildDocument(std::vector<std::vector<std::uint8_t>> jpegs, const std::shared_ptr<ForwardJob>& job);
    void ForwardFailed(const std::string& warning);

    Invoice data = Invoice::Create();
    TextureList images;
    int currentImageIndex = 0;
    // Each opening's number: the photos of an earlier one that arrive late are not shown.
    std::uint64_t opening = 0;
    std::string shareSubject;
};

}  // namespace Orvalis

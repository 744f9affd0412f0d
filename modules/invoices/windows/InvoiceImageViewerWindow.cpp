/*
 * Shows a record's pictures one at a time and lets the user edit the record, delete a picture or
 * forward it all as a PDF. OpenInvoice hides the viewer behind a loading message, and LoadRoutine
 * fetches the pictures and brings the viewer back. Forwarding passes one shared ForwardJob through
 * resizing, JPEG encoding, document building and sharing. Callbacks that reach the viewer hold a
 * Ref and check it, as they can come after it is gone. The loading message is held closed to the
 * user until ReleaseAndCloseMessage lets it go.
 */
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "framework/utilities/TextureUtility.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/share/PDFGenerator.hpp"
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis {

namespace {

using ApplicationManagement::WindowsController;
using Nimbrel::UI::Controls::ButtonControl;
using UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;
using UI::Views::InvoicesAndGuaranteesModule::InvoicesController;
using UI::Windows::MessageType;
using UI::Windows::MessageWindow;

std::string Localized(const char* table, const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    // Without a localization controller the entry's name itself is shown instead of an empty text.
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}
std::string Localized(const char* entry) { return Localized("InvoicesModule", entry); }

// Null when there is no windows controller or no such window, so callers check the result before
// using it.
MessageWindow* Messages() {
    auto* windows = WindowsController::Instance.Get();
    return windows ? windows->GetWindow<MessageWindow>() : nullptr;
}

void SetShown(const Engine::Ref<ButtonControl>& button, bool shown) {
    if (ButtonControl* control = button.Get()) control->Object()->SetActive(shown);
}

// A message the user must not close while the work behind it runs.
void HoldMessage(MessageWindow* message, bool hold) {
    if (!message) return;
    // The flag and the header's close button change together, so no button is offered while
    // closing is barred.
    message->SetClosable(!hold);
    if (Nimbrel::UI::Views::WindowHeader* header = message->Header())
        if (ButtonControl* close = header->CloseButton()) close->Object()->SetActive(!hold);
}

void ReleaseAndCloseMessage() {
    MessageWindow* message = Messages();
    if (!message) return;
    // The hold is lifted before closing, so that the next message shown in this window can be
    // closed by the user again.
    HoldMessage(message, false);
    message->Close(true);
}

void ShowError() {
    if (MessageWindow* message = Messages()) message->Open(Localized("ErrorMessage"), MessageType::Error, true);
}

// Gives the entry name for Localized, not a text to show; a kind not listed falls back to the
// invoice entry.
const char* KindEntry(InvoiceContentType type) {
    switch (type) {
        case InvoiceContentType::Guarantee: return "Guarantee";
        case InvoiceContentType::InvoiceAndGuarantee: return "InvoiceAndGuarantee";
        default: return "Invoice";
    }
}

}  // namespace

// One forwarding: the pictures resized in the record's photo order whatever order the resizes
// finish in, then their JPEG files in the same order.
struct InvoiceImageViewerWindow::ForwardJob {
    std::string subject;
    std::string title;
    std::vector<std::string> lines;
    TextureList resized;
    std::vector<std::vector<std::uint8_t>> jpegs;
    // Callbacks still due, counted down first for the resizes and then afresh for the encodings.
    // The one that brings it to 0 starts the next stage.
    std::size_t pending = 0;
    // Set by the first failure; later callbacks then return early, so the user gets one error and
    // not one per photo.
    bool failed = false;
};

void InvoiceImageViewerWindow::Awake() {
    ImageViewerWindow::Awake();
    // The listener copies the member pointer, since the parameter is gone when bind returns. A
    // button that is not set is skipped.
    auto bind = [this](const Engine::Ref<ButtonControl>& button, void (InvoiceImageViewerWindow::*action)()) {
        if (ButtonControl* control = button.Get()) control->OnClick().AddListener(this, [this, action] { (this->*action)(); });
    };
    bind(_nextImageButtonControl, &InvoiceImageViewerWindow::NextImageButtonClicked);
    bind(_previousImageButtonControl, &InvoiceImageViewerWindow::PreviousImageButtonClicked);
    bind(_editInvoiceButtonControl, &InvoiceImageViewerWindow::EditInvoiceButtonClicked);
    bind(_deleteInvoiceButtonControl, &InvoiceImageViewerWindow::DeleteInvoiceImageButtonClicked);
    bind(_forwardInvoiceButtonControl, &InvoiceImageViewerWindow::ForwardInvoiceButtonClicked);
}

// ---- opening ----------------------------------------------------------------------------

void InvoiceImageViewerWindow::OpenInvoice(const Invoice& invoice) {
    data = invoice;
    // A record without picture ids has nothing to delete.
    SetShown(_deleteInvoiceButtonControl, !data.ImageIds.empty());
    if (MessageWindow* message = Messages()) {
        message->Open(Localized("DownloadingInvoiceData"), MessageType::Loading, true);
        HoldMessage(message, true);
    }
    // The viewer stays hidden until LoadRoutine has its answer. Raising opening gives this load a
    // new number and makes one still running stale.
    Object()->SetActive(false);
    (void)LoadRoutine(++opening, data);
}

// Whether a load is no longer wanted: a later opening owns the message then; a viewer that is
// gone cannot, so the message is let go here.
bool InvoiceImageViewerWindow::Stale(const Engine::Ref<InvoiceImageViewerWindow>& self, std::uint64_t number) {
    if (!self) {
        ReleaseAndCloseMessage();
        return true;
    }
    // With opening at 5, the load numbered 4 stops here and leaves the message alone, as load 5
    // has put up its own.
    return self->opening != number;
}

Engine::Task<void> InvoiceImageViewerWindow::LoadRoutine(std::uint64_t number, Invoice invoice) {
    // The window may be destroyed during a wait, so after each one the routine goes through self
    // and not through this. The record is taken by value for a like reason: data may be replaced
    // while the routine is suspended.
    Engine::Ref<InvoiceImageViewerWindow> self(this);
    co_await Engine::WaitRealSeconds(LOADING_DELAY_SECONDS);
    // The check is repeated after each wait, since a new opening or the window's end can fall into
    // any of them.
    if (Stale(self, number)) co_return;

    struct Answer {
        bool done = false;
        TextureList pictures;
        std::optional<std::string> error;
    };
    // Shared with both callbacks, so one that arrives after the routine has ended still writes to
    // a living object.
    auto answer = std::make_shared<Answer>();
    InvoicesController* controller = InvoicesController::Instance.Get();
    if (!controller) {
        // A missing controller is treated as an answer with an error, so it takes the same way out
        // as a failed download.
        answer->done = true;
        answer->error = "The invoices module is not open";
    } else {
        controller->GetInvoiceImages(
            invoice.Id.value_or(""), invoice.ImageIds,
            [answer](TextureList pictures) {
                answer->pictures = std::move(pictures);
                answer->done = true;
            },
            [answer](const std::string& error) {
                answer->error = error;
                answer->done = true;
            },
            self.Get());
    }
    // The wait also ends when the window is gone, so the routine does not hang on an answer nobody
    // needs.
    Engine::UntilAwaiter answered = Engine::Until([answer, self] { return answer->done || !self; });
    co_await answered;
    if (Stale(self, number)) co_return;
    co_await Engine::WaitRealSeconds(SHOW_DELAY_SECONDS);
    if (Stale(self, number)) co_return;

    // The object must be active before OnImagesLoaded runs, because SetCurrentImage does nothing
    // on an inactive one.
    self->Object()->SetActive(true);
    ReleaseAndCloseMessage();
    if (answer->error) self->OnImagesLoadingError(*answer->error);
    else self->OnImagesLoaded(std::move(answer->pictures));
}

void InvoiceImageViewerWindow::OnImagesLoaded(TextureList loaded) {
    images = std::move(loaded);
    // Starts at the first picture and sets the paging buttons; with a single picture both are
    // hidden.
    CurrentImageIndexChanged(0);
    // An empty list and a missing first picture both give a null sprite, and the window still
    // opens with the record's title.
    std::shared_ptr<Engine::Sprite> first = images.empty() || !images.front() ? nullptr : Engine::Sprite::Create(images.front());
    ImageViewerWindow::Open(data.Title.value_or(""), std::move(first), true);
}

// The reason goes to the log only; the user sees the viewer close.
void InvoiceImageViewerWindow::OnImagesLoadingError(const std::string& error) {
    Engine::Log::Warning(error, Object());
    Close(true);
}

// ---- paging -----------------------------------------------------------------------------

void InvoiceImageViewerWindow::NextImageButtonClicked() { CurrentImageIndexChanged(currentImageIndex + 1); }

void InvoiceImageViewerWindow::PreviousImageButtonClicked() { CurrentImageIndexChanged(currentImageIndex - 1); }

void InvoiceImageViewerWindow::CurrentImageIndexChanged(int index) {
    const int count = static_cast<int>(images.size());
    // The empty case is handled apart because std::clamp needs its upper bound not to be below its
    // lower one, and here that would be -1 against 0.
    if (count == 0) {
        SetShown(_previousImageButtonControl, false);
        SetShown(_nextImageButtonControl, false);
        SetCurrentImage(nullptr);
        currentImageIndex = 0;
        return;
    }
    // Callers pass the neighbouring index unchecked and the clamp keeps it in range. With three
    // pictures, 3 becomes 2, which hides the next button, and -1 becomes 0, which hides the
    // previous one.
    currentImageIndex = std::clamp(index, 0, count - 1);
    SetShown(_previousImageButtonControl, currentImageIndex > 0);
    SetShown(_nextImageButtonControl, currentImageIndex < count - 1);
    const auto& picture = images[static_cast<std::size_t>(currentImageIndex)];
    // A missing picture keeps its place in images, so the page is shown empty and the other
    // indexes stay as they are.
    SetCurrentImage(picture ? Engine::Sprite::Create(picture) : nullptr);
}

void InvoiceImageViewerWindow::SetCurrentImage(std::shared_ptr<Engine::Sprite> sprite) {
    // While the viewer is inactive the image is left as it was, though the index and the buttons
    // have already moved on.
    if (!Object()->ActiveInHierarchy()) return;
    ShowSprite(std::move(sprite));
}

// ---- edit and delete --------------------------------------------------------------------

void InvoiceImageViewerWindow::EditInvoiceButtonClicked() {
    if (!data.IsValid()) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // The edit window gets its own copy, so changes made there do not reach data. The viewer
    // closes even when no edit window is found.
    if (auto* edit = windows ? windows->GetWindow<UI::Views::InvoicesAndGuaranteesModule::Invoices_EditInvoiceWindow>() : nullptr)
        edit->Open(Invoice(data), true);
    Close(true);
}

void InvoiceImageViewerWindow::DeleteInvoiceImageButtonClicked() {
    if (!data.IsValid() || data.ImageIds.empty()) return;
    MessageWindow* message = Messages();
    if (!message) return;
    // The button may be pressed after the viewer is gone, so the callback holds a Ref instead of
    // the bare pointer.
    Engine::Ref<InvoiceImageViewerWindow> self(this);
    message->OpenWithButton(Localized("DeleteInvoiceImageConfirmMessage"), MessageType::Warning,
                            Localized("DeleteInvoiceImageConfirmButton"), [self] {
                                InvoiceImageViewerWindow* viewer = self.Get();
                                // The question is closed first, whatever becomes of the deletion,
                                // even when the viewer no longer exists.
                                if (MessageWindow* shown = Messages()) shown->Close(true);
                                if (!viewer) return;
                                // The index is read at the confirmation, not when the question was
                                // opened, so the picture current at that moment is the one
                                // deleted.
                                const int index = viewer->currentImageIndex;
                                std::string id;
                                // The texture's name serves as the picture's id. An index out of
                                // range or a missing picture leaves the id empty, and nothing is
                                // deleted.
                                if (index >= 0 && index < static_cast<int>(viewer->images.size()) && viewer->images[index])
                                    id = viewer->images[static_cast<std::size_t>(index)]->Name();
                                Engine::Log::Info("Deleting invoice image " + id, viewer->Object());
                                if (id.empty()) return;
                                InvoicesController* controller = InvoicesController::Instance.Get();
                                if (!controller) return;
                                controller->DeleteInvoiceImages(
                                    viewer->data.Id.value_or(""), {id},
                                    [self](std::vector<std::string> deleted) {
                                        if (InvoiceImageViewerWindow* v = self.Get()) v->OnImageDeleted(deleted);
                                    },
                                    nullptr, viewer);
                            },
                            true);
}

void InvoiceImageViewerWindow::OnImageDeleted(const std::vector<std::string>& deletedIds) {
    // Removes each occurrence of the id and keeps the order of the remaining ones.
    for (const std::string& id : deletedIds) std::erase(data.ImageIds, id);
    // The viewer's record is its own copy: the store and the lists learn of the removed ids only
    // when the record is written back.
    if (!deletedIds.empty())
        if (InvoicesController* controller = InvoicesController::Instance.Get()) controller->AddOrUpdateInvoice(data);
    // The pictures are loaded again from the shortened id list instead of being taken out of
    // images, so the viewer starts over at the first one. This happens even when no id came back
    // as deleted.
    OpenInvoice(data);
}

// ---- forwarding -------------------------------------------------------------------------

void InvoiceImageViewerWindow::ForwardInvoiceButtonClicked() {
    // The texts and pictures are gathered at the click, so opening another record while the job
    // runs does not change what goes into the document.
    auto job = std::make_shared<ForwardJob>();
    job->subject = Localized(KindEntry(data.ContentType));
    job->title = data.Title.value_or("");
    job->lines = GetInvoiceShareTextList(data, _currencySign);
    TextureList pictures;
    // Missing pictures are dropped here: of three with the middle one missing, two go on, in slots
    // 0 and 1.
    for (const auto& picture : images)
        if (picture) pictures.push_back(picture);

    if (MessageWindow* message = Messages()) {
        message->Open(Localized("General", "LoadingText"), MessageType::Loading, true);
        HoldMessage(message, true);
    }
    // With no pictures there would be no callback to bring pending to 0, so the document is built
    // at once from the text alone.
    if (pictures.empty()) {
        BuildDocument({}, job);
        return;
    }
    // The slots and the count must be ready before the first resize starts, as a callback that ran
    // at once would otherwise find neither.
    job->resized.resize(pictures.size());
    job->pending = pictures.size();
    Engine::Ref<InvoiceImageViewerWindow> self(this);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        Utility::TextureUtility::ResizeTexture2D(
            pictures[i], SHARE_IMAGE_SIZE,
            [self, job, i](std::shared_ptr<Engine::Texture2D> resized) {
                InvoiceImageViewerWindow* viewer = self.Get();
                if (!viewer || job->failed) return;
                // Each result goes to its own slot: resizes finishing in the order 2, 0, 1 still
                // fill slots 0 to 2 properly, and the last of them takes pending from 1 to 0.
                job->resized[i] = std::move(resized);
                if (--job->pending == 0) viewer->EncodeAndBuild(job);
            },
            [self, job] {
                InvoiceImageViewerWindow* viewer = self.Get();
                if (!viewer || job->failed) return;
                job->failed = true;
                viewer->ForwardFailed("Error resizing image before sharing PDF");
            },
            this);
}

void InvoiceImageViewerWindow::EncodeAndBuild(const std::shared_ptr<ForwardJob>& job) {
    job->jpegs.assign(job->resized.size(), {});
    // The resizes have counted pending down to 0, so it is set again for the encodings before any
    // of them starts.
    job->pending = job->resized.size();
    Engine::Ref<InvoiceImageViewerWindow> self(this);
    // Both ways of encoding, on the worker and in place, report here, so counting and failing are
    // handled once.
    auto finished = [self, job](std::size_t i, std::vector<std::uint8_t> bytes) {
        InvoiceImageViewerWindow* viewer = self.Get();
        if (!viewer || job->failed) return;
        // Empty bytes stand for a failed encoding; an exception on the worker is turned into the
        // same sign below.
        if (bytes.empty()) {
            job->failed = true;
            viewer->ForwardFailed("Error encoding image before sharing PDF");
            return;
        }
        job->jpegs[i] = std::move(bytes);
        // Only the JPEG files are moved out; the job is passed along because BuildDocument still
        // needs its texts.
        if (--job->pending == 0) viewer->BuildDocument(std::move(job->jpegs), job);
    };
    Engine::Player* player = Engine::Player::Current();
    for (std::size_t i = 0; i < job->resized.size(); ++i) {
        // The worker takes the job's reference: a resized photo is let go where it is encoded,
        // not all of them at once on the main thread.
        std::shared_ptr<Engine::Texture2D> picture = std::move(job->resized[i]);
        // Without a player there is no worker to hand the photo to, so it is encoded here before
        // the loop goes on.
        if (!player) {
            finished(i, picture->EncodeToJPG(SHARE_IMAGE_QUALITY));
            continue;
        }
        // Encoding a photo takes longer than a frame; the worker only reads the picture.
        player->RunOnWorker([picture = std::move(picture)] { return picture->EncodeToJPG(SHARE_IMAGE_QUALITY); })
            .Then([finished, i](std::vector<std::uint8_t> bytes) { finished(i, std::move(bytes)); },
                  [finished, i](std::exception_ptr) { finished(i, {}); });
    }
}

void InvoiceImageViewerWindow::BuildDocument(std::vector<std::vector<std::uint8_t>> jpegs,
                                             const std::shared_ptr<ForwardJob>& job) {
    PDFGenerator* generator = PDFGenerator::Instance.Get();
    // Stops before a callback is set up, so the held message has to be let go through
    // ForwardFailed.
    if (!generator) {
        ForwardFailed("No PDF generator to build the shared invoice with");
        return;
    }
    // Kept in the viewer because the generator's callback receives nothing but the path.
    shareSubject = job->subject;
    Engine::Ref<InvoiceImageViewerWindow> self(this);
    generator->CreateInvoiceSharePDF(std::move(jpegs), job->lines, job->subject, job->title,
                                     Engine::Paths::PersistentDataPath(), [self](const std::string& path) {
                                         // With the viewer gone nothing else would let the held
                                         // message go, so the callback does it itself.
                                         if (InvoiceImageViewerWindow* viewer = self.Get())
                                             viewer->OnForwardInvoicePDFGenerationSuccess(path);
                                         else
                                             ReleaseAndCloseMessage();
                                     });
}

void InvoiceImageViewerWindow::OnForwardInvoicePDFGenerationSuccess(const std::string& path) {
    // An empty path is the generator's sign of failure, and then nothing is shared.
    if (!path.empty()) Utility::Sharing::ShareUtility::SharePDFFile(shareSubject, path);
    ReleaseAndCloseMessage();
    // Nothing to share means the document could not be made: the user is told so.
    if (path.empty()) ShowError();
}

void InvoiceImageViewerWindow::ForwardFailed(const std::string& warning) {
    Engine::Log::Warning(warning, Object());
    // The loading message is closed before the error opens: both use the same message window, and
    // closing it afterwards would take the error away.
    ReleaseAndCloseMessage();
    ShowError();
}

// ---- the shared text ----------------------------------------------------------------------

std::vector<std::string> InvoiceImageViewerWindow::GetInvoiceShareTextList(const Invoice& invoiceData,
                                                                           const std::string& currencySign) {
    std::vector<std::string> lines;
    // An invalid record gives an empty list, which the forwarding passes on as a document without
    // text lines.
    if (!invoiceData.IsValid()) return lines;
    // The title gets its line even when it has no value; the store, price, date and guarantee
    // lines appear only when there is one.
    lines.push_back(Localized("InvoiceData_Title") + ": " + invoiceData.Title.value_or(""));
    if (invoiceData.Store && !invoiceData.Store->empty())
        lines.push_back(Localized("InvoiceData_Store") + ": " + *invoiceData.Store);
    if (std::optional<Engine::Decimal> price = invoiceData.Price()) {
        std::string amount = price->ToString();
        // The amount is written with a decimal comma and the sign follows without a space: a price
        // printed as 12.50 ends up as 12,50€ when the sign is €.
        std::replace(amount.begin(), amount.end(), '.', ',');
        lines.push_back(Localized("InvoiceData_TotalCost") + ": " + amount + currencySign);
    }
    if (std::optional<Engine::DateTime> purchased = invoiceData.PurchaseDateAndTime())
        lines.push_back(Localized("InvoiceData_PurchaseDateAndTime") + ": " +
                        Utility::DateTimeUtility::GetUserFriendlyFileNameWithTime(purchased));
    // A length of 0 is still a value and gets its line. The number and the short word for months
    // are joined without a space, so 24 comes directly before it.
    if (std::optional<int> months = invoiceData.GuaranteeLength())
        lines.push_back(Localized("InvoiceData_GuaranteeLength") + ": " + std::to_string(*months) +
                        Localized("MonthShortened"));
    return lines;
}

}  // namespace Orvalis

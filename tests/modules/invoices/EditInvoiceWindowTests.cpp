// The invoice edit window on the app's main scene with the invoices module open: reading the
// typed cost, the new and stored records' inputs, and the save paths through the photo
// storage (the loopback server plays the backend and the object storage).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widgets/InputField.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/DateTimePickerControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controls/InvoiceImageControl.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::User::InvoicesDataManager;
using namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule;
using namespace InvoicesTesting;

// Reads the entry through the running controller, so LocalizationController::Instance must exist
// by then. Expected texts in the tests then follow the localization table instead of repeating its
// wording.
std::string Localized(const char* entry) {
    return LocalizationController::Instance->GetLocalizedString("InvoicesModule", entry);
}

// ReadCost is static and needs no window, so this runs without the scene. The comma is passed as
// the decimal separator, and the "19.99" row shows that a dot is read as one too.
TEST(InvoiceCostText, IsReadAsExactCentsOrRefused) {
    struct Case {
        const char* text;
        bool refused;
        // Three outcomes are told apart: refused, accepted with a price, and accepted without one.
        // Blank text is the last kind, because a record may go without a cost.
        std::optional<std::string> price;  // as the record writes it
    };
    // Must outlive the table below, since the row built from it keeps only the pointer from
    // c_str().
    const std::string forty(40, '9');
    // A row such as " 7,50 " is trimmed, split at the comma and written back as "7.5", without the
    // trailing zero. "12,345" is refused because a third decimal cannot be held in cents, and
    // "1,2,3" because it has two separators.
    const Case cases[] = {
        {"19,99", false, "19.99"},
        {"5", false, "5"},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"123456789,99", false, "123456789.99"},
        {"999999999999,99", false, "999999999999.99"},  // twelve digits, the most there is
        {"0000123,5", false, "123.5"},                  // leading zeros are no digits of the amount
        {"19.99", false, "19.99"},
        {" 7,50 ", false, "7.5"},
        {",5", false, "0.5"},
        {"5,", false, "5"},
        {forty.c_str(), true, std::nullopt},
        {"1234567890123", true, std::nullopt},  // thirteen digits
        {"12,345", true, std::nullopt},
        {"1,2,3", true, std::nullopt},
        {"-3", true, std::nullopt},
        {"1e5", true, std::nullopt},
        {",", true, std::nullopt},
        {"12 €", true, std::nullopt},
    };
    for (const Case& c : cases) {
        Invoices_EditInvoiceWindow::CostReading reading = Invoices_EditInvoiceWindow::ReadCost(c.text, ",");
        EXPECT_EQ(reading.refused, c.refused) << c.text;
        // Stays empty unless a price was read, so the comparison also proves that a refused or
        // blank text yields no price at all.
        std::optional<std::string> written;
        if (reading.price) written = reading.price->ToString();
        EXPECT_EQ(written, c.price) << c.text;
    }
}

// Shared setup for the window tests. OpenWindow must come first in each test: it fills the store
// and window pointers and starts recording the store's writes, which the other helpers and the
// expectations rely on.
class EditInvoiceWindowTests : public InvoicesFixture {
protected:
    void OpenWindow() {
        Open();
        store = InvoicesDataManager::Instance.Get();
        window = windows->GetWindow<Invoices_EditInvoiceWindow>();
        ASSERT_TRUE(store && window);
        // The clock is pinned before a record is shown, so the default purchase date of a new
        // invoice is a fixed value that tests can compare exactly.
        window->purchaseDateAndTimeDatePicker->clock = [] { return Engine::DateTime(2026, 5, 6, 15, 30); };
        // Each announcement adds one entry to both lists, so index i in one belongs to index i in
        // the other. The upload count is taken at the moment of the write, which is how a test can
        // tell that uploads came before it.
        store->OnInvoiceAddedOrUpdated.Subscribe([this](Invoice invoice) {
            writes.push_back(invoice);
            uploadsBeforeWrite.push_back(Uploads());
        });
    }
    void Show(const Invoice& record) {
        window->Open(record, true);
        // Gives the window some frames to fill its inputs before a test reads or changes them.
        // Photos may take longer, which is what SlotsArrive is for.
        driver->Step(30);
    }
    void Type(const Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>& field, const std::string& text) {
        field->InputField()->SetText(text);
    }
    void TypeCost(const std::string& text) { window->totalCostCurrencyInputFieldControl->InputField()->SetText(text); }
    // A stored record with two photographs in the device's cache.
    Invoice StoredWithPhotos() {
        Invoice record = Invoice::Create(InvoiceContentType::Invoice);
        record.Id = INVOICE;
        record.Title = "Perilica";
        record.ImageIds = {PHOTO_A, PHOTO_B};
        // This write is announced like the window's own, so the subscription made in OpenWindow
        // records it as well.
        store->AddOrUpdateInvoice(record);
        auto saved = Save({Photo(PHOTO_A), Photo(PHOTO_B)});
        EXPECT_TRUE(Finish(saved));
        // Drops what the setup itself recorded, so that writes[0] in a test is the first write
        // made by the window.
        writes.clear();
        uploadsBeforeWrite.clear();
        return record;
    }
    bool SlotsArrive(std::size_t count) {
        // Slots appear asynchronously, so the count is polled. The match is exact, and running out
        // of steps gives false, which the caller has to assert.
        return driver->RunUntil([&] { return window->ImageControls().size() == count; }, 600);
    }
    // Adds a picture as the add dialog would and gives its new image id.
    std::string AddPicture() {
        // Counted before the import, so the wait works whether or not stored photos already have
        // slots. The new slot is expected at the back of the list.
        const std::size_t before = window->ImageControls().size();
        window->OnImportedPicture(Photo("picked", 80, 60, {30, 160, 60, 255}));
        EXPECT_TRUE(SlotsArrive(before + 1));
        return window->ImageControls().back()->ImageName();
    }
    int Uploads() const {
        // Counts requests for an upload link and not the PUTs that follow. A photo whose PUT is
        // later denied is therefore counted too.
        int count = 0;
        for (const auto& request : server.Requests())
            if (request.path.find("generate-presigned-upload-url") != std::string::npos) ++count;
        return count;
    }
    int StorageRequests() const {
        // Adds up calls to the backend's user routes and to the object storage. Zero means that a
        // save did not contact the photo storage in any way.
        int count = 0;
        for (const auto& request : server.Requests())
            if (request.path.starts_with("/api/user/") || request.path.starts_with("/storage/")) ++count;
        return count;
    }
    bool SaveAndSettle() {
        window->OnSaveButtonClick();
        // Both conditions are needed: between two requests of one save no transfer may be active,
        // while the saving message still stands. True means that the save has ended, not that it
        // succeeded, so the failure tests use this helper as well.
        return driver->RunUntil([&] { return Engine::WebRequest::ActiveTransfers() == 0 && !Busy(); }, 2000);
    }
    bool Busy() const {
        auto* message = windows->GetWindow<MessageWindow>();
        // Compares the text because one message window serves several purposes: an error message
        // left open after a failed save must not count as busy.
        return message && message->IsOpen() && message->MessageText() == Localized("SavingInvoice");
    }
    std::string Shown() const {
        auto* message = windows->GetWindow<MessageWindow>();
        // Empty when there is no message window or it is closed, so comparing with an expected
        // text also checks that the message is open.
        return message && message->IsOpen() ? message->MessageText() : std::string();
    }

    // Borrowed pointers, null until OpenWindow has run.
    InvoicesDataManager* store = nullptr;
    Invoices_EditInvoiceWindow* window = nullptr;
    std::vector<Invoice> writes;
    // Upload links requested up to the write at the same index in writes.
    std::vector<int> uploadsBeforeWrite;
};

TEST_F(EditInvoiceWindowTests, ANewInvoiceOpensWithItsDefaults) {
    OpenWindow();
    Show(Invoice::Create());
    EXPECT_EQ(window->Header()->TitleText(), Localized("NewInvoice"));
    EXPECT_EQ(window->purchaseDateAndTimeDatePicker->SelectedDate(), Engine::DateTime(2026, 5, 6, 15, 30));
    // A plain invoice shows its cost but no guarantee length. The slider and its label are still
    // filled in, as the next checks show.
    EXPECT_FALSE(window->guaranteeLengthGO->ActiveSelf());
    EXPECT_TRUE(window->totalCostGO->ActiveSelf());
    // The slider's 0 to 1 covers 1 to 60 months, so a length sits at (months - 1) / 59. The
    // default of 12 months gives 11/59.
    EXPECT_FLOAT_EQ(window->guaranteeLengthSlider->Value(), 11.f / 59.f);
    EXPECT_EQ(window->guaranteeLengthValueTextControl->Text(), "12 " + Localized("MonthShortened"));
    // A record that was never stored offers nothing to delete.
    EXPECT_FALSE(window->deleteButton->Interactable());
}

TEST_F(EditInvoiceWindowTests, SavingWritesTrimmedTextsAndTheExactCostWithoutTouchingThePhotoStorage) {
    OpenWindow();
    // Signed in so that the zero storage requests checked below come from having no photos to
    // send, not from having no session.
    SignIn();
    Show(Invoice::Create());
    Type(window->titleInputField, "  Hladnjak  ");
    // Spaces alone must end as no value at all, whereas the title and the brand only lose the
    // spaces around them.
    Type(window->storeInputField, "   ");
    Type(window->brandInputField, " Gorenje");
    TypeCost("123456789,99");
    ASSERT_TRUE(SaveAndSettle());
    ASSERT_EQ(writes.size(), 1u);
    const Invoice& saved = writes[0];
    EXPECT_TRUE(saved.IsValid());
    // Invoice::Create gives no id, so the one found here was assigned during the save.
    EXPECT_TRUE(InvoicesController::IsGuidText(*saved.Id));
    EXPECT_EQ(saved.Title, "Hladnjak");
    EXPECT_EQ(saved.Store, std::nullopt);
    EXPECT_EQ(saved.Brand, "Gorenje");
    // Nine whole digits and two decimals are more than a 32-bit float can hold: it would turn this
    // amount into 123456792.
    EXPECT_EQ(saved.PriceFormat, "123456789.99");
    EXPECT_EQ(saved.PurchaseDateAndTimeFormat, "2026-05-06T15:30:00");
    EXPECT_EQ(saved.GuaranteeLengthFormat, std::nullopt) << "an invoice has no guarantee length";
    EXPECT_EQ(StorageRequests(), 0);
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(EditInvoiceWindowTests, ACostTooLongOrATitleMissingIsRefusedWithAMessageAndNothingIsStored) {
    OpenWindow();
    Show(Invoice::Create());
    Type(window->titleInputField, "Kruh");
    // The title is valid here, so only the cost, far beyond twelve digits, can be the reason for
    // the refusal.
    TypeCost(std::string(40, '9'));
    window->OnSaveButtonClick();
    driver->Step(30);
    EXPECT_EQ(Shown(), Localized("InvoiceData_TotalCostInvalid"));
    Type(window->titleInputField, "   ");
    // The cost is made valid and the title blank, so that the second refusal can only be about the
    // title.
    TypeCost("5");
    window->OnSaveButtonClick();
    driver->Step(30);
    EXPECT_EQ(Shown(), Localized("InvoiceData_RequiredField") + ": " + Localized("InvoiceData_Title"));
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(store->Invoices.empty());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(window->Data().IsValid()) << "no id is given to a refused record";
}

TEST_F(EditInvoiceWindowTests, AStoredGuaranteeLengthIsKeptUnlessTheSliderMoves) {
    OpenWindow();
    struct Case {
        const char* stored;
        // Without a value the slider is left alone, and the stored length must survive the save.
        std::optional<float> movedTo;
        const char* shown;
        const char* saved;
    };
    // 72 lies above the slider's longest length of 60 and 0 below its shortest of 1, so keeping
    // them proves that an untouched save does not read the slider back. When moved to 0.5 the
    // slider gives 0.5 * 59 = 29.5, rounded to 30, plus 1 = 31. At 0 it gives 1.
    const Case cases[] = {
        {"24", std::nullopt, "24", "24"},
        {"72", std::nullopt, "72", "72"},  // outside the slider's range
        {"0", std::nullopt, "0", "0"},
        {"72", 0.5f, "31", "31"},  // 29.5 months above the shortest rounds to the even 30
        {"24", 0.f, "1", "1"},
    };
    for (const Case& c : cases) {
        Invoice record = Invoice::Create(InvoiceContentType::Guarantee);
        record.Id = INVOICE;
        record.Title = "Perilica";
        record.GuaranteeLengthFormat = c.stored;
        // Every round reuses the same id, so each record replaces the one saved in the round
        // before.
        store->AddOrUpdateInvoice(record);
        Show(record);
        // Only the length inside the slider's range has a defined position to check: (24 - 1) /
        // 59.
        if (std::string(c.stored) == "24") {
            EXPECT_FLOAT_EQ(window->guaranteeLengthSlider->Value(), 23.f / 59.f);
        }
        if (c.movedTo) window->guaranteeLengthSlider->SetValue(*c.movedTo);
        // Read before saving, because the label has to follow the slider at once.
        EXPECT_EQ(window->guaranteeLengthValueTextControl->Text(), std::string(c.shown) + " " + Localized("MonthShortened"))
            << c.stored;
        ASSERT_TRUE(SaveAndSettle());
        EXPECT_EQ(store->Invoices[INVOICE].GuaranteeLengthFormat, c.saved) << c.stored;
    }
}

TEST_F(EditInvoiceWindowTests, EditsStayInTheWindowUntilSaved) {
    OpenWindow();
    Invoice record = StoredWithPhotos();
    Show(record);
    ASSERT_TRUE(SlotsArrive(2));
    // Setting a null picture is how a photo is taken out of the edited record.
    window->ImageControls()[0]->SetImage(nullptr, true);
    Type(window->titleInputField, "Sušilica");
    window->Close(true);
    driver->Step(30);
    // Compares the whole record, so both the removed photo and the changed title are covered.
    EXPECT_EQ(store->Invoices[INVOICE], record) << "closing without saving changes nothing stored";
    EXPECT_TRUE(writes.empty());
}

TEST_F(EditInvoiceWindowTests, RemovingOnePhotoAndAddingOneDeletesFirstThenUploadsAllThenWrites) {
    OpenWindow();
    Invoice record = StoredWithPhotos();
    SignIn();
    // A deletion takes two calls: one to the backend for a link and one to the storage path behind
    // it. Only PHOTO_A is given a delete link.
    ServeLink(InvoicesController::DELETE_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetText("DELETE", "/storage/a", "");
    Show(record);
    ASSERT_TRUE(SlotsArrive(2));
    window->ImageControls()[0]->SetImage(nullptr, true);
    // The emptied slot is not expected to vanish at once; a couple of frames let the window drop
    // it and note the id as deleted.
    driver->Step(2);
    ASSERT_EQ(window->ImageControls().size(), 1u);
    EXPECT_EQ(window->DeletedImageNames(), std::vector<std::string>{PHOTO_A});
    const std::string added = AddPicture();
    ASSERT_TRUE(InvoicesController::IsGuidText(added));
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_B, "/storage/b");
    // Can be served only now, because the new photo's id is made when the picture is added.
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, added, "/storage/new");
    server.SetText("PUT", "/storage/b", "");
    server.SetText("PUT", "/storage/new", "");

    ASSERT_TRUE(SaveAndSettle());
    ASSERT_EQ(writes.size(), 1u);
    // The kept photo holds its place and the added one follows it.
    EXPECT_EQ(writes[0].ImageIds, (std::vector<std::string>{PHOTO_B, added}));
    EXPECT_EQ(uploadsBeforeWrite[0], 2) << "every remaining photo is uploaded before the record is written";
    ASSERT_EQ(server.RequestsTo("DELETE", "/storage/a").size(), 1u);
    EXPECT_EQ(server.RequestsTo("PUT", "/storage/b").size(), 1u);
    // The device's cache follows the save: the removed photo leaves it and the new one enters it.
    EXPECT_FALSE(Cache().Contains(Key(PHOTO_A)));
    EXPECT_TRUE(Cache().Contains(Key(added)));
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(EditInvoiceWindowTests, AFailedUploadAfterADeletionWritesOnlyTheDeletionAndReopensTheEdits) {
    OpenWindow();
    Invoice record = StoredWithPhotos();
    SignIn();
    ServeLink(InvoicesController::DELETE_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetText("DELETE", "/storage/a", "");
    Show(record);
    ASSERT_TRUE(SlotsArrive(2));
    window->ImageControls()[0]->SetImage(nullptr, true);
    const std::string added = AddPicture();
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_B, "/storage/b");
    // The deletion succeeds and the next step is denied. By then PHOTO_A is gone from the storage,
    // so the stored record may no longer name it, even though the rest of the save is given up.
    server.SetText("PUT", "/storage/b", "denied", 403);
    Type(window->titleInputField, "Sušilica");

    ASSERT_TRUE(SaveAndSettle());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].ImageIds, std::vector<std::string>{PHOTO_B}) << "the deleted photo is gone, nothing else changes";
    EXPECT_EQ(writes[0].Title, "Perilica");
    EXPECT_EQ(Shown(), Localized("ErrorMessage"));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Data().Title, "Sušilica") << "the edits stay for another try";
    EXPECT_EQ(window->Data().ImageIds, (std::vector<std::string>{PHOTO_B, added}));
    // The deletion has been carried out, so another try must not ask for it again.
    EXPECT_TRUE(window->DeletedImageNames().empty());
    EXPECT_TRUE(window->deleteButton->Interactable());
}

TEST_F(EditInvoiceWindowTests, ANewRecordWhoseUploadFailsIsNotStoredAndKeepsItsId) {
    OpenWindow();
    SignIn();
    Show(Invoice::Create());
    Type(window->titleInputField, "Kruh");
    AddPicture();
    // No link route is served: the upload fails.
    ASSERT_TRUE(SaveAndSettle());
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(store->Invoices.empty());
    // The id is given before the upload and stays after the failure, unlike with a record refused
    // for its title or cost, which gets none.
    EXPECT_TRUE(window->Data().IsValid());
    EXPECT_EQ(window->Header()->TitleText(), "Kruh");
    EXPECT_EQ(Shown(), Localized("ErrorMessage"));
}

TEST_F(EditInvoiceWindowTests, PhotosArrivingLateKeepThePicturesAddedMeanwhile) {
    OpenWindow();
    Invoice record = Invoice::Create();
    record.Id = INVOICE;
    record.Title = "Perilica";
    record.ImageIds = {PHOTO_A};
    store->AddOrUpdateInvoice(record);
    SignIn();
    // Not on the device: it is downloaded, slowly.
    ServeLink(InvoicesController::DOWNLOAD_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetBytes("GET", "/storage/a", JpegOf(64, 48), "image/jpeg");
    // Holds the download back so that a picture can be added while the stored one is still on its
    // way.
    server.SetDelay("GET", "/storage/a", 0.3);
    Show(record);
    const std::string added = AddPicture();
    ASSERT_TRUE(SlotsArrive(2));
    std::vector<InvoiceImageControl*> slots = window->ImageControls();
    // The stored photo comes first although it arrived last, and it is unchanged. The added one
    // stays marked as an edit.
    EXPECT_EQ(slots[0]->ImageName(), PHOTO_A);
    EXPECT_FALSE(slots[0]->IsDirty());
    EXPECT_EQ(slots[1]->ImageName(), added);
    EXPECT_TRUE(slots[1]->IsDirty());
}

TEST_F(EditInvoiceWindowTests, DeletingARecordDeletesItsPhotosThenTheRecord) {
    OpenWindow();
    Invoice record = StoredWithPhotos();
    Show(record);
    ASSERT_TRUE(SlotsArrive(2));
    // The button only asks. Nothing is deleted until the message's own button is pressed below.
    window->OnDeleteButtonClick();
    driver->Step(30);
    auto* message = windows->GetWindow<MessageWindow>();
    ASSERT_EQ(message->MessageText(), Localized("DeleteInvoiceConfirmMessage"));
    message->button->OnClick().Invoke();
    // The window closes at the end of the deletion, so the store and the cache are looked at only
    // after that.
    ASSERT_TRUE(driver->RunUntil([&] { return !window->IsOpen(); }, 600));
    EXPECT_FALSE(store->Invoices.contains(INVOICE));
    EXPECT_FALSE(Cache().Contains(Key(PHOTO_A)));
    EXPECT_FALSE(Cache().Contains(Key(PHOTO_B)));
}

}  // namespace

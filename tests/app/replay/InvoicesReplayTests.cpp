// The invoices module replayed headless against the demo backend from resources/replays/
// invoices.txt: the module from its tile with its introduction and camera step; an invoice
// typed with its title, store and "19,99", a photo picked in the app's own gallery picker, and
// saved into the invoices list; its photo in the viewer, forwarded as a document; a guarantee;
// the ordering window; a search over both kinds; a monthly limit of 300 and this month's spending.
// Each step is judged by the tree dump's texts, the store's records and the pictures changing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/core/Paths.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::User::InvoicesDataManager;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;

// Walks the store and returns the first record with this title. The pointer leads into the store's
// own container, so take it anew in each check and don't keep it across replayed steps that may
// change the store. Null means no such title or no store yet.
const Invoice* Find(const std::string& title) {
    auto* store = InvoicesDataManager::Instance.Get();
    if (!store) return nullptr;
    for (const auto& [id, invoice] : store->Invoices)
        if (invoice.Title == title) return &invoice;
    return nullptr;
}

// The picture folder and the picker are set up in the constructor, before the test calls Launch(),
// so the app finds them in place from its first frame.
class InvoicesReplayTests : public Testing::AppReplay {
protected:
    // The gallery holds one photo, picked in the app's own picker.
    InvoicesReplayTests() {
        std::filesystem::path pictures = temp.Path() / "pictures";
        std::filesystem::create_directories(pictures);
        // The copy's new name is the text the gallery step looks for in the picker, so the two
        // have to change together.
        std::filesystem::copy_file(std::string(ORVALIS_SOURCE_DIR) + "/resources/demo-backend/media/offers/pictures/1.png",
                                   pictures / "racun.png");
        // With the in-app picker the choice of a photo happens inside the scene, where the script
        // can tap it and the tree dump can show it.
        Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
        Engine::GalleryPicker::SetPicturesFolder(pictures);
    }
};

TEST_F(InvoicesReplayTests, AnInvoiceWithAPhotoAndAGuaranteeThroughTheViewerListsOrderingSearchAndCalculator) {
    // The texts that have to be on screen at each screenshot. An empty list still requires the
    // screenshot to be taken and its picture to differ. The amounts belong together: a monthly
    // limit of 300 gives 3600 for twelve months, and the 19,99 typed into the invoice comes back
    // as this month's spending.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"invoices-intro", {}},
        {"camera-step", {}},
        {"invoices-home", {"Moji računi", "Moja jamstva", "Kalkulator troškova"}},
        {"invoices-empty", {"Moji računi", "Ovdje još nema ničega.", "Vaši računi, s fotografijama."}},
        {"new-invoice", {"Novi račun", "Račun"}},
        {"add-photo", {"Dodaj fotografiju", "Iz galerije", "Kamerom"}},
        {"gallery", {"racun.png"}},
        {"invoice-typed", {"Perilica rublja", "Elektro Centar", "19,99"}},
        {"invoice-row", {"Perilica rublja", "Elektro Centar"}},
        {"viewer", {"Perilica rublja", "Uredi", "Proslijedi"}},
        {"forward", {"Perilica rublja"}},
        {"guarantee-typed", {"Novo jamstvo", "Televizor", "Vizija", "12 mj."}},
        {"guarantee-row", {"Moja jamstva", "Televizor", "Elektro Centar", "Vizija"}},
        {"ordering", {"Poredaj po", "Naziv", "Datum kupnje", "Trajanje jamstva", "Iznos"}},
        {"search", {"Televizor", "Perilica rublja", "Jamstvo", "Račun"}},
        {"limits", {"300 €", "3600 €"}},
        {"spendings", {"Ovaj mjesec", "19,99 €", "300 €"}},
    };
    Launch();
    const std::string script = ReplayScript("invoices.txt");
    ASSERT_FALSE(script.empty());
    std::vector<std::string> pictures;
    // The callback adds what the texts can't prove: which records the store holds, and which files
    // lie on the device.
    ASSERT_NO_FATAL_FAILURE(pictures = ReplayShowing(script, expected, [&](const std::string& name, const Shot& shot) {
        auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
        ASSERT_NE(app, nullptr);
        auto* windows = Orvalis::ApplicationManagement::WindowsController::Instance.Get();
        ASSERT_NE(windows, nullptr);
        if (name == "invoices-home") {
            EXPECT_EQ(app->CurrentModuleTag(), "invoices_module");
        }
        if (name == "new-invoice") {
            // The form is open but not saved, so a record found here would mean that typing alone
            // stores an invoice.
            EXPECT_EQ(Find("Perilica rublja"), nullptr) << "nothing is stored before the save";
        }
        if (name == "invoice-row") {
            const Invoice* invoice = Find("Perilica rublja");
            ASSERT_NE(invoice, nullptr);
            // Typed and shown with a decimal comma, stored with a point: "19,99" becomes "19.99".
            EXPECT_EQ(invoice->PriceFormat, "19.99");
            EXPECT_EQ(invoice->Store, "Elektro Centar");
            EXPECT_EQ(invoice->ContentType, InvoiceContentType::Invoice);
            EXPECT_TRUE(invoice->PurchaseDateAndTime().has_value());
            // Fatal on a mismatch, because the file name below reads the first image id. The
            // stored file is named after both ids: invoice "a" with image "b" gives "a_b.jpg",
            // although the picked photo was a PNG.
            ASSERT_EQ(invoice->ImageIds.size(), 1u) << "the picked photo";
            EXPECT_TRUE(std::filesystem::exists(Engine::Paths::PersistentDataPath() / "InvoiceImages" /
                                                (*invoice->Id + "_" + invoice->ImageIds[0] + ".jpg")))
                << "kept on the device";
        }
        if (name == "viewer") {
            auto* viewer = windows->GetWindow<Orvalis::InvoiceImageViewerWindow>();
            ASSERT_NE(viewer, nullptr);
            EXPECT_EQ(viewer->Images().size(), 1u);
        }
        if (name == "forward") {
            // The document is written to a temporary folder under the invoice's title, and may be
            // finished some frames after the screenshot, so the file is waited for.
            EXPECT_TRUE(WaitFor([] {
                return std::filesystem::exists(Engine::Paths::PersistentDataPath() / "Temp_InvoiceShareDir" /
                                               "Perilica rublja.pdf");
            }, 10)) << "the shared document";
        }
        if (name == "guarantee-row") {
            const Invoice* guarantee = Find("Televizor");
            ASSERT_NE(guarantee, nullptr);
            EXPECT_EQ(guarantee->ContentType, InvoiceContentType::Guarantee);
            // The same twelve months that the typed form shows as "12 mj.".
            EXPECT_EQ(guarantee->GuaranteeLength(), 12);
            EXPECT_FALSE(ShowsText("Perilica rublja")) << "an invoice is not in the guarantees list\n" << shot.tree;
        }
        if (name == "ordering") {
            auto* store = InvoicesDataManager::Instance.Get();
            ASSERT_NE(store, nullptr);
            // The filter type and its state are compared as plain numbers, so renumbering either
            // in the store breaks this step.
            EXPECT_EQ(store->CurrentOrderingFilterType(), 3) << "guarantee length";
            EXPECT_EQ(store->CurrentOrderingFilterState(), 2) << "longest first";
        }
        if (name == "limits") {
            EXPECT_FLOAT_EQ(InvoicesDataManager::Instance->CurrentMonthlyLimit(), 300.f);
        }
    }));
    // All 17 steps need a picture before neighbours are compared, since a skipped step would pair
    // two screenshots that don't follow each other.
    ASSERT_EQ(pictures.size(), expected.size());
    ExpectEachChanged(pictures);
}

}  // namespace

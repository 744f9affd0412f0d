// The invoice viewer on the app's main scene: loading behind the held message, paging, deleting
// a photo through the store, and forwarding as a shared document.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/device/ShareSheet.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/PdfReadBack.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/share/CustomFontResolver.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using namespace InvoicesTesting;
using Nimbrel::UI::Controls::ButtonControl;
using Orvalis::CustomFontResolver;
using Orvalis::InvoiceImageViewerWindow;
using Orvalis::User::InvoicesDataManager;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;
using Orvalis::UI::Windows::MessageWindow;

// Points in a millimetre. PDF positions are in points, 72 to an inch of 25.4 mm, so 150 mm is
// about 425 points.
constexpr double MM = 72.0 / 25.4;

class InvoiceImageViewerTests : public InvoicesFixture {
protected:
    // The font path is saved before a test can change it, and the resolver's static state is
    // cleared so that each test loads the font anew.
    InvoiceImageViewerTests() : fontFile(CustomFontResolver::FontFilePath()) { CustomFontResolver::ResetForTests(); }
    ~InvoiceImageViewerTests() override {
        // Undoes both static changes, the loaded font and its path, so that a test with a missing
        // font does not spoil the ones after it.
        CustomFontResolver::ResetForTests();
        CustomFontResolver::SetFontFilePath(fontFile);
    }

    void OpenModule() {
        Open();
        store = InvoicesDataManager::Instance.Get();
        ASSERT_NE(store, nullptr);
        // The font loads in the background and is needed to build a document, so the tests start
        // only once it is there.
        ASSERT_TRUE(driver->RunUntil([] { return CustomFontResolver::IsLoaded(); }, 600));
    }

    // A record in the store whose photos are in the photo storage, in `photos` order.
    Invoice Stored(const TextureList& photos, InvoiceContentType type = InvoiceContentType::Invoice) {
        Invoice invoice = Invoice::Create(type);
        invoice.Id = INVOICE;
        invoice.Title = "Perilica";
        invoice.Store = "Žabac";
        // A texture's name serves as its photo id, which ties the record to the pictures saved
        // below.
        for (const auto& photo : photos) invoice.ImageIds.push_back(photo->Name());
        if (!photos.empty()) {
            // The photos are saved before the record is announced, so whoever reacts to the record
            // can already find them.
            auto saved = Save(photos);
            EXPECT_TRUE(Finish(saved));
            EXPECT_TRUE(saved->success);
        }
        store->AddOrUpdateInvoice(invoice);
        return invoice;
    }

    InvoiceImageViewerWindow* Viewer() { return windows->GetWindow<InvoiceImageViewerWindow>(); }
    MessageWindow* Message() { return windows->GetWindow<MessageWindow>(); }
    std::string MessageShown() {
        MessageWindow* message = Message();
        return message && message->IsOpen() ? message->MessageText() : std::string();
    }
    static bool Shown(const Engine::Ref<ButtonControl>& button) { return button && button->Object()->ActiveSelf(); }

    // Opens the viewer for the record and waits until its photos show.
    InvoiceImageViewerWindow* View(const Invoice& invoice) {
        InvoiceImageViewerWindow* viewer = Viewer();
        if (!viewer) return nullptr;
        viewer->OpenInvoice(invoice);
        // An open viewer is not enough, since its object stays hidden while the photos load. The
        // viewer must be active and the loading message gone.
        EXPECT_TRUE(driver->RunUntil([&] { return viewer->IsOpen() && viewer->Object()->ActiveInHierarchy() && !Message()->IsOpen(); }, 600));
        return viewer;
    }
    // The name of the picture the viewer shows, empty without one.
    static std::string ShownPicture(InvoiceImageViewerWindow* viewer) {
        Engine::Image* image = viewer->image.Get();
        // A disabled image may still hold an earlier sprite, so it counts as showing nothing.
        if (!image || !image->GetSprite() || !image->Enabled()) return "";
        return image->GetSprite()->GetTexture()->Name();
    }

    // Forwards and waits for the loading message to go.
    void Forward(InvoiceImageViewerWindow* viewer) {
        viewer->_forwardInvoiceButtonControl->OnClick().Invoke();
        EXPECT_EQ(MessageShown(), "Učitavanje...");
        EXPECT_FALSE(Message()->IsClosable()) << "the forwarding message cannot be closed";
        // Waits for the loading text to go, not for the message to close, because a failed forward
        // puts an error text into the same window. Which of the two happened is for the caller to
        // check.
        ASSERT_TRUE(driver->RunUntil([&] { return MessageShown() != "Učitavanje..." && player->WorkInFlight() == 0; }, 2000));
    }

    // The path in force before the test, restored by the destructor.
    const std::filesystem::path fontFile;
    InvoicesDataManager* store = nullptr;
};

TEST_F(InvoiceImageViewerTests, PhotosLoadBehindAHeldMessageAndPageWithTheButtonsTheyNeed) {
    OpenModule();
    struct Case {
        int photos;
    };
    const std::vector<std::string> ids = {PHOTO_A, PHOTO_B, PHOTO_C};
    // No photo, one without paging, and three, the smallest number with a middle page. The
    // record's id is the same in each round, so it is overwritten.
    for (const Case& c : {Case{0}, Case{1}, Case{3}}) {
        SCOPED_TRACE(testing::Message() << c.photos << " photos");
        TextureList photos;
        for (int i = 0; i < c.photos; ++i) photos.push_back(Photo(ids[static_cast<std::size_t>(i)], 64 + 16 * i, 48));
        Invoice invoice = Stored(photos);
        InvoiceImageViewerWindow* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        viewer->OpenInvoice(invoice);

        // The viewer hides behind the loading message, which cannot be closed meanwhile.
        EXPECT_EQ(MessageShown(), "Učitavanje fotografija računa...");
        EXPECT_FALSE(Message()->IsClosable());
        EXPECT_FALSE(Message()->Header()->CloseButton()->Object()->ActiveSelf());
        EXPECT_FALSE(viewer->Object()->ActiveSelf());
        // Does what the back key does while the message is held.
        windows->CloseFocusedWindow();
        EXPECT_TRUE(Message()->IsOpen()) << "the back key does not close it";
        // Ten steps of 0.07 seconds make 0.7, just below the 0.75 after which the photos are asked
        // for.
        driver->Step(10, 0.07);
        EXPECT_FALSE(viewer->Object()->ActiveSelf()) << "the photos are asked for after 750 ms";

        ASSERT_TRUE(driver->RunUntil([&] { return viewer->IsOpen() && !Message()->IsOpen(); }, 600));
        EXPECT_TRUE(viewer->Object()->ActiveSelf());
        // The message window is shared by the whole app, so the hold and the hidden close button
        // must be undone after loading.
        EXPECT_TRUE(Message()->IsClosable());
        EXPECT_TRUE(Message()->Header()->CloseButton()->Object()->ActiveSelf());
        EXPECT_EQ(viewer->Header()->TitleText(), "Perilica");
        ASSERT_EQ(viewer->Images().size(), static_cast<std::size_t>(c.photos));
        // Deleting needs at least one photo and going on needs two. The way back is hidden because
        // the viewer starts at the first.
        EXPECT_EQ(Shown(viewer->_deleteInvoiceButtonControl), c.photos > 0);
        EXPECT_FALSE(Shown(viewer->_previousImageButtonControl));
        EXPECT_EQ(Shown(viewer->_nextImageButtonControl), c.photos >= 2);
        EXPECT_EQ(ShownPicture(viewer), c.photos ? ids[0] : "");

        // Forward to the last photo, and back.
        for (int page = 1; page < c.photos; ++page) {
            viewer->_nextImageButtonControl->OnClick().Invoke();
            EXPECT_EQ(viewer->CurrentImageIndex(), page);
            EXPECT_EQ(ShownPicture(viewer), ids[static_cast<std::size_t>(page)]);
            EXPECT_TRUE(Shown(viewer->_previousImageButtonControl));
            EXPECT_EQ(Shown(viewer->_nextImageButtonControl), page < c.photos - 1);
        }
        if (c.photos == 3) {
            // From the last page back to the middle one, where both directions are offered.
            viewer->_previousImageButtonControl->OnClick().Invoke();
            EXPECT_EQ(ShownPicture(viewer), ids[1]);
            EXPECT_TRUE(Shown(viewer->_previousImageButtonControl));
            EXPECT_TRUE(Shown(viewer->_nextImageButtonControl));
        }
        // The next round expects the viewer to start out closed.
        viewer->Close(false);
        driver->Step(3);
    }
}

TEST_F(InvoiceImageViewerTests, PhotosThatCannotBeAskedForCloseTheViewerAndFreeTheMessage) {
    OpenModule();
    Invoice invoice = Invoice::Create();
    // The photos cannot be asked for under such an id, so the load ends before it begins.
    invoice.Id = "not-a-guid";
    invoice.ImageIds = {PHOTO_A};
    InvoiceImageViewerWindow* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    viewer->OpenInvoice(invoice);
    // The message was held for the load, so it has to be released on this path too; otherwise the
    // user could not close it.
    ASSERT_TRUE(driver->RunUntil([&] { return !Message()->IsOpen(); }, 600));
    EXPECT_FALSE(viewer->IsOpen());
    EXPECT_TRUE(Message()->IsClosable());
    EXPECT_TRUE(log.Contains("Invoice ID is not a valid ID!", Engine::LogLevel::Warning));
}

TEST_F(InvoiceImageViewerTests, DeletingAPhotoWritesTheRecordSoTheStoreAndTheRowsDropTheId) {
    OpenModule();
    Invoice invoice = Stored({Photo(PHOTO_A), Photo(PHOTO_B)});
    std::vector<Invoice> announced;
    // Subscribed after the record was stored, so only the writes made by the viewer are collected.
    store->OnInvoiceAddedOrUpdated.Subscribe(store, [&](const Invoice& changed) { announced.push_back(changed); });
    InvoiceImageViewerWindow* viewer = View(invoice);
    ASSERT_NE(viewer, nullptr);
    // Moves to the second photo first, which shows that the deletion takes the photo on display
    // and not simply the first.
    viewer->_nextImageButtonControl->OnClick().Invoke();
    ASSERT_EQ(ShownPicture(viewer), PHOTO_B);

    // Asked first; the photo goes only on the confirmation.
    viewer->_deleteInvoiceButtonControl->OnClick().Invoke();
    EXPECT_EQ(MessageShown(), "Obrisati ovu fotografiju računa?");
    // Some frames pass without a confirmation, and the photo must still be in the cache.
    driver->Step(3);
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_B)));
    Message()->button->OnClick().Invoke();
    // The announcement of the record is the signal to wait for; by then the photo must already be
    // gone from the cache.
    ASSERT_TRUE(driver->RunUntil([&] { return !announced.empty(); }, 600));

    EXPECT_FALSE(Cache().Contains(Key(PHOTO_B)));
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_A)));
    ASSERT_EQ(announced.size(), 1u);
    // One write with the remaining id. Others learn of the deletion through this announcement and
    // the stored record.
    EXPECT_EQ(announced[0].ImageIds, std::vector<std::string>{PHOTO_A});
    EXPECT_EQ(store->Invoices[INVOICE].ImageIds, std::vector<std::string>{PHOTO_A});

    // The viewer loads the record again, now with the one photo left.
    EXPECT_EQ(MessageShown(), "Učitavanje fotografija računa...");
    ASSERT_TRUE(driver->RunUntil([&] { return viewer->IsOpen() && !Message()->IsOpen(); }, 600));
    ASSERT_EQ(viewer->Images().size(), 1u);
    EXPECT_EQ(ShownPicture(viewer), PHOTO_A);
    EXPECT_TRUE(Shown(viewer->_deleteInvoiceButtonControl));

    // The last photo: the record keeps no id and the viewer shows no picture or delete button.
    viewer->_deleteInvoiceButtonControl->OnClick().Invoke();
    Message()->button->OnClick().Invoke();
    // Waits for the second write and for the reload behind it. The viewer stays open even though
    // no photo is left.
    ASSERT_TRUE(driver->RunUntil([&] { return announced.size() == 2 && viewer->IsOpen() && !Message()->IsOpen(); }, 600));
    EXPECT_TRUE(store->Invoices[INVOICE].ImageIds.empty());
    EXPECT_TRUE(viewer->Images().empty());
    EXPECT_EQ(ShownPicture(viewer), "");
    EXPECT_FALSE(Shown(viewer->_deleteInvoiceButtonControl));
    EXPECT_FALSE(Shown(viewer->_nextImageButtonControl));
}

TEST_F(InvoiceImageViewerTests, ForwardingSharesADocumentWithThePhotosInTheRecordsOrder) {
    OpenModule();
    // The first photo is the only one large enough to be resized, so it comes back last: the
    // pages must still follow the record.
    TextureList photos = {Photo(PHOTO_A, 3000, 750), Photo(PHOTO_B, 400, 400), Photo(PHOTO_C, 300, 600)};
    Invoice invoice = Stored(photos, InvoiceContentType::Guarantee);
    // Price and length are added after Stored has saved the record, so it is written once more
    // before the viewer opens it.
    invoice.SetPrice(Engine::Decimal::Parse("12.5"));
    invoice.SetGuaranteeLength(24);
    store->AddOrUpdateInvoice(invoice);
    InvoiceImageViewerWindow* viewer = View(invoice);
    ASSERT_NE(viewer, nullptr);
    Forward(viewer);

    EXPECT_FALSE(Message()->IsOpen()) << "the loading message closes";
    EXPECT_TRUE(Message()->IsClosable());
    // The share sheet keeps what was handed to it, so the document can be examined without leaving
    // the app.
    const auto& shared = Engine::ShareSheet::Shared();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].kind, Engine::SharedItem::Kind::File);
    EXPECT_EQ(shared[0].subject, "Jamstvo") << "the record's kind names the document";
    EXPECT_EQ(std::filesystem::path(shared[0].content).filename(), "Perilica.pdf");

    ReadBack doc = Read(shared[0].content);
    // One page of text and then one for each of the three photos.
    ASSERT_EQ(doc.pages, 4);
    EXPECT_EQ(doc.title, "Jamstvo");
    EXPECT_NE(doc.texts[0].find("Naziv: Perilica"), std::string::npos);
    // The amount parsed from "12.5" appears with a decimal comma and the euro sign.
    EXPECT_NE(doc.texts[0].find("Ukupan iznos: 12,5€"), std::string::npos);
    EXPECT_NE(doc.texts[0].find("Trajanje jamstva: 24mj."), std::string::npos);
    // Wide, square and tall, in that order: each fitted into 150 x 237 mm.
    const double width[] = {150 * MM, 150 * MM, 237 * MM / 2};
    const double height[] = {150 * MM / 4, 150 * MM, 237 * MM};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // Index 0 is the text page, so the photos begin at index 1 and their expected sizes at
        // page - 1.
        const auto& pictures = doc.images[static_cast<std::size_t>(page)];
        ASSERT_EQ(pictures.size(), 2u) << "the footer and the photo";
        auto area = [](const PopplerRectangle& r) { return (r.x2 - r.x1) * (r.y2 - r.y1); };
        // The order of the two images on a page is not relied on: the larger one is taken as the
        // photo.
        const PopplerRectangle& photo = area(pictures[0]) > area(pictures[1]) ? pictures[0] : pictures[1];
        // A tolerance of one point, about a third of a millimetre.
        EXPECT_NEAR(photo.x2 - photo.x1, width[page - 1], 1.0);
        EXPECT_NEAR(photo.y2 - photo.y1, height[page - 1], 1.0);
    }
}

TEST_F(InvoiceImageViewerTests, ARecordWithoutPhotosForwardsItsTextPageAlone) {
    OpenModule();
    InvoiceImageViewerWindow* viewer = View(Stored({}));
    ASSERT_NE(viewer, nullptr);
    Forward(viewer);
    const auto& shared = Engine::ShareSheet::Shared();
    ASSERT_EQ(shared.size(), 1u);
    // The subject follows the kind of record, here a plain invoice instead of the guarantee above.
    EXPECT_EQ(shared[0].subject, "Račun");
    EXPECT_EQ(Read(shared[0].content).pages, 1);
}

// A forward that makes no document ends with the error message, not with the loading message
// closing as if all went well.
class InvoiceImageViewerFailureTests : public InvoiceImageViewerTests {
protected:
    void ForwardExpectingError(const char* warning) {
        // Fetched here because these tests call Open directly and not OpenModule, which would
        // insist on a loaded font.
        store = InvoicesDataManager::Instance.Get();
        ASSERT_NE(store, nullptr);
        InvoiceImageViewerWindow* viewer = View(Stored({Photo(PHOTO_A, 2400, 1200), Photo(PHOTO_B)}));
        ASSERT_NE(viewer, nullptr);
        // Done once the photos are shown and before forwarding. The viewer loads normally, and
        // only the resize of this first, large photo fails.
        if (breakPhoto) viewer->Images()[0]->Apply(false, true);
        Forward(viewer);
        EXPECT_EQ(MessageShown(), "Došlo je do greške. Molimo pokušajte ponovo.");
        // The error replaces the held loading message, so it must be closable again.
        EXPECT_TRUE(Message()->IsClosable());
        EXPECT_TRUE(log.Contains(warning));
        EXPECT_TRUE(Engine::ShareSheet::Shared().empty()) << "nothing is shared";
    }
    // Read by ForwardExpectingError, so a test sets it before the call.
    bool breakPhoto = false;
};

TEST_F(InvoiceImageViewerFailureTests, APhotoThatCannotBeResized) {
    Open();
    breakPhoto = true;
    ForwardExpectingError("Error resizing image before sharing PDF");
}

TEST_F(InvoiceImageViewerFailureTests, ADocumentThatCannotBeBuilt) {
    // Set before the app opens, because the font is loaded from this path afterwards. The viewer
    // still shows the photos, and the failure appears only when the document is built.
    CustomFontResolver::SetFontFilePath(temp.Path() / "no-such-font.ttf");
    Open();
    ForwardExpectingError("Invoice share PDF not made");
}

TEST_F(InvoiceImageViewerTests, TheSharedLinesCarryWhatTheRecordHas) {
    OpenModule();
    Invoice full = Invoice::Create(InvoiceContentType::InvoiceAndGuarantee);
    full.Id = INVOICE;
    full.Title = "Kava";
    full.Store = "Žabac";
    full.Brand = "Marka";
    full.SetPrice(Engine::Decimal::Parse("12.5"));
    // Stored as year, month, day, but shared day first and without the seconds: "05.03.2024.
    // 09:07".
    full.PurchaseDateAndTimeFormat = "2024-03-05T09:07:00";
    full.SetGuaranteeLength(12);
    EXPECT_EQ(InvoiceImageViewerWindow::GetInvoiceShareTextList(full, "$"),
              (std::vector<std::string>{"Naziv: Kava", "Trgovina: Žabac", "Ukupan iznos: 12,5$",
                                        "Datum i vrijeme kupnje: 05.03.2024. 09:07", "Trajanje jamstva: 12mj."}))
        << "the brand is not shared";

    Invoice bare = Invoice::Create();
    bare.Id = INVOICE;
    // Cleared so that no length is left that could add a guarantee line.
    bare.GuaranteeLengthFormat.reset();
    // The title line is written even when the title is missing; the other lines are left out when
    // they have no value.
    EXPECT_EQ(InvoiceImageViewerWindow::GetInvoiceShareTextList(bare, "$"), std::vector<std::string>{"Naziv: "});
    EXPECT_TRUE(InvoiceImageViewerWindow::GetInvoiceShareTextList(Invoice::Create(), "$").empty()) << "no id, no lines";
}

}  // namespace
